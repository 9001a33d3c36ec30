/*
 * Forwards each button press to AdManager as a request for one reward type, all through the shared
 * Request helper.
 */
#include "rewards/RewardButtonHandler.h"

#include "rewards/AdManager.h"

namespace game {

namespace {

void Request(RewardType reward) {
    if (AdManager* ads = AdManager::Instance()) {
        // The placement is taken from the reward's number, so RewardType and AdPlacement must keep
        // matching values; reordering one enum alone would request the wrong placement.
        ads->ShowRewardedAd(reward, static_cast<AdPlacement>(static_cast<int>(reward)));
    }
}

}  // namespace

void RewardButtonHandler::OnWatchAdForTripleCoins() {
    Request(RewardType::TripleCoins);
}

void RewardButtonHandler::OnWatchAdForDailyReward() {
    Request(RewardType::ClaimDailyReward);
}

void RewardButtonHandler::OnWatchAdForTestDrive() {
    Request(RewardType::TestDrive);
}

void RewardButtonHandler::OnWatchAdToUnlockAllCars() {
    Request(RewardType::UnlockAllCars);
}

void RewardButtonHandler::OnWatchAdForTuningBonus() {
    Request(RewardType::TuningBonus);
}

void RewardButtonHandler::OnWatchAdForBaseCoins() {
    Request(RewardType::BaseCoinsReward);
}

void RewardButtonHandler::OnWatchAdForNitroOffer() {
    Request(RewardType::NitroOffer);
}

}  // namespace game
