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
#include <utility>

namespace game {

namespace {

// The only storage of the instance: Awake writes it and Instance reads it.
platform::Ref<RewardManager>& InstanceSlot() {
    return platform::EngineStatic<platform::Ref<RewardManager>>();
}

std::string NameOf(RewardType type) {
    return PlacementName(static_cast<AdPlacement>(static_cast<int>(type)));
}

// Only the panel of the run the video was asked for pays, once its results are in.
bool GrantTripleCoins(const RewardGrant& grant) {
    IResultsReward* results = SeamOf<IResultsReward>(grant.results);
    if (results == nullptr || !results->ReadyToPay()) return false;
    results->GrantReward();
    return true;
}

// Through the popup when it is open (it shows the reward), else on the stored ladder.
bool ClaimDailyReward(const RewardGrant& grant) {
    if (auto* carousel = platform::FindObjectOfType<DailyRewardCarousel>()) {
        if (!carousel->Claimable())
            platform::Log::Warning(
                "RewardManager: today's daily reward is claimed already; the video's claim pays nothing");
        carousel->ClaimReward(true);
        return true;
    }
    if (grant.ladder.empty()) return false;
    if (!DailyRewardCarousel::ClaimStored(grant.ladder))
        platform::Log::Warning(
            "RewardManager: today's daily reward is claimed already; the video's claim pays nothing");
    return true;
}

// Lends the car asked for (else the car on display) in the garage.
bool LendCar(int carIndex) {
    const ShowroomTestDrive targets = ShowroomTestDrive::Find("TestDriveNew");
    IShowroom* showroom = targets.Showroom();
    if (targets.button == nullptr || targets.modSelection == nullptr || showroom == nullptr) return false;
    targets.button->SetActive(false);
    targets.Grant(*showroom, carIndex >= 0 ? carIndex : showroom->DisplayedCarIndex());
    return true;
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

// The car asked for is unlocked wherever the video pays; the garage, when open, shows its car again.
bool GrantTuningBonus(int carIndex) {
    IShowroom* showroom = FindSeam<IShowroom>();
    if (carIndex < 0) {
        if (showroom == nullptr) return false;
        carIndex = showroom->DisplayedCarIndex();
    }
    TZ_API::UnlockVehice(carIndex);
    if (showroom == nullptr) return true;
    showroom->SpawnCar();
    if (platform::GameObject* watchAd = platform::GameObject::Find("WatchAd")) watchAd->SetActive(false);
    return true;
}

void GrantBaseCoins() {
    // The coins are paid before the notice is looked up, so a scene without one still grants them.
    TZ_API::AddCurrency(RewardManager::kBaseCoinsReward);
    if (IInfoNotice* info = FindSeam<IInfoNotice>()) {
        info->ShowInfoNotice("Coins arrived ", "+" + std::to_string(RewardManager::kBaseCoinsReward));
    }
}

// Nitro for the car on display unless it has it; the offer closes either way.
bool GrantNitroOffer() {
    ICarNitro* nitro = FindSeam<ICarNitro>();
    if (nitro == nullptr) return false;
    if (nitro->NitroMissing()) nitro->UpgradeNitro();
    if (auto* offer = platform::FindObjectOfType<NitroOfferManager>()) offer->CloseOffer();
    return true;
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

void RewardManager::Update() {
    if (waiting_.empty()) return;
    // Grants may run scene code; the list is taken out first so that nothing they do can change it
    // underneath.
    std::vector<RewardGrant> tried;
    tried.swap(waiting_);
    bool granted = false;
    for (RewardGrant& grant : tried) {
        if (TryGrant(grant)) {
            granted = true;
            platform::Log::Info("RewardManager: the {} reward found its scene and is paid",
                                NameOf(grant.type));
        } else {
            waiting_.push_back(std::move(grant));
        }
    }
    // A watched video's grant must survive a kill in this very frame.
    if (granted) platform::Preferences().Save();
}

void RewardManager::OnDestroy() {
    if (Instance() != this) return;
    for (const RewardGrant& grant : waiting_) {
        platform::Log::Warning(
            "RewardManager: the {} reward of a watched video never found its scene in this "
            "session; it paid nothing",
            NameOf(grant.type));
    }
    waiting_.clear();
}

void RewardManager::GiveReward(RewardType rewardType) {
    GiveReward(RewardGrant::For(rewardType));
}

void RewardManager::GiveReward(RewardGrant grant) {
    if (TryGrant(grant)) return;
    platform::Log::Info("RewardManager: the {} reward waits for its scene", NameOf(grant.type));
    waiting_.push_back(std::move(grant));
}

bool RewardManager::TryGrant(const RewardGrant& grant) {
    switch (grant.type) {
        case RewardType::TripleCoins:
            return GrantTripleCoins(grant);
        case RewardType::ClaimDailyReward:
            return ClaimDailyReward(grant);
        case RewardType::TestDrive:
            return LendCar(grant.carIndex);
        case RewardType::UnlockAllCars:
            UnlockAllCars();
            return true;
        case RewardType::TuningBonus:
            return GrantTuningBonus(grant.carIndex);
        case RewardType::BaseCoinsReward:
            GrantBaseCoins();
            return true;
        case RewardType::NitroOffer:
            return GrantNitroOffer();
    }
    return true;  // any other value pays nothing
}

void RewardManager::TestDrive() {
    LendCar(-1);
}

}  // namespace game
