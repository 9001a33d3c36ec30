/*
 * Pays out a reward by its RewardType. GiveReward is the single entry and hands each type to a
 * helper or to an object looked up in the scene at that moment, so no scene references are held
 * between calls. The manager itself is a singleton that survives scene loads: Awake fills the slot
 * that Instance reads. Where a grant depends on a scene object that is absent, that part is
 * skipped without an error.
 */
#include "rewards/RewardManager.h"

#include "game/ICarNitro.h"
#include "game/IInfoNotice.h"
#include "game/IResultsReward.h"
#include "game/IShowroom.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/NitroOfferManager.h"
#include "rewards/ShowroomTestDrive.h"

#include <string>

namespace game {

namespace {

// The only storage of the instance: Awake writes it and Instance reads it.
platform::Ref<RewardManager>& InstanceSlot() {
    return platform::EngineStatic<platform::Ref<RewardManager>>();
}

void UnlockAllCars() {
    if (const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance()) {
        // The catalogue position doubles as the car index passed to the unlock, so the loop covers
        // each entry from 0 to size - 1.
        for (std::size_t index = 0; index < catalogue->cars.size(); ++index) {
            TZ_API::UnlockVehice(static_cast<int>(index));
        }
    }
    platform::Log::Info("[RewardManager] All cars unlocked.");
}

void GrantTuningBonus() {
    IShowroom* showroom = FindSeam<IShowroom>();
    if (showroom == nullptr) return;
    // Unlocked before the respawn, so that SpawnCar runs with the car already owned.
    TZ_API::UnlockVehice(showroom->DisplayedCarIndex());
    showroom->SpawnCar();
    if (platform::GameObject* watchAd = platform::GameObject::Find("WatchAd")) watchAd->SetActive(false);
}

void GrantBaseCoins() {
    // The coins are paid before the notice is looked up, so a scene without one still grants them.
    TZ_API::AddCurrency(RewardManager::kBaseCoinsReward);
    if (IInfoNotice* info = FindSeam<IInfoNotice>()) {
        info->ShowInfoNotice("Coins arrived ", "+" + std::to_string(RewardManager::kBaseCoinsReward));
    }
}

// Nitro for the car on display unless it has it; the offer closes either way.
void GrantNitroOffer() {
    if (ICarNitro* nitro = FindSeam<ICarNitro>(); nitro != nullptr && nitro->NitroMissing()) nitro->UpgradeNitro();
    if (auto* offer = platform::FindObjectOfType<NitroOfferManager>()) offer->CloseOffer();
}

}  // namespace

RewardManager* RewardManager::Instance() {
    return InstanceSlot().Get();
}

void RewardManager::Awake() {
    // A later copy, such as one in a newly loaded scene, removes its whole game object and returns
    // before touching the slot, so the first instance stays in place.
    if (Instance() != nullptr && Instance() != this) {
        platform::Destroy(gameObject());
        return;
    }
    InstanceSlot() = this;
    platform::DontDestroyOnLoad(gameObject());
}

void RewardManager::GiveReward(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::TripleCoins:
            if (IResultsReward* results = FindSeam<IResultsReward>()) results->GrantReward();
            break;
        case RewardType::ClaimDailyReward:
            // Passing true asks for the day's own reward instead of the plain coins.
            if (auto* carousel = platform::FindObjectOfType<DailyRewardCarousel>())
                carousel->ClaimReward(true);
            break;
        case RewardType::TestDrive:
            TestDrive();
            break;
        case RewardType::UnlockAllCars:
            UnlockAllCars();
            break;
        case RewardType::TuningBonus:
            GrantTuningBonus();
            break;
        case RewardType::BaseCoinsReward:
            GrantBaseCoins();
            break;
        case RewardType::NitroOffer:
            GrantNitroOffer();
            break;
        // A reward type without a case here grants nothing, so a new enum value needs its own
        // case.
        default:
            break;
    }
}

void RewardManager::TestDrive() {
    const ShowroomTestDrive targets = ShowroomTestDrive::Find("TestDriveNew");
    // Checked before the first change, so a scene lacking one of these three is left untouched.
    if (targets.canvas == nullptr || targets.handler == nullptr || targets.button == nullptr) return;
    targets.button->SetActive(false);
    IShowroom* showroom = targets.Showroom();
    if (targets.modSelection == nullptr || showroom == nullptr) return;
    targets.Grant(*showroom);
}

}  // namespace game
