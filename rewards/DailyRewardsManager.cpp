/*
 * Draws a coin amount when the screen starts, shows it and pays it on claim; reward_ carries it
 * between the steps.
 */
#include "rewards/DailyRewardsManager.h"

#include "game/TZ_API.h"
#include "platform/engine/Random.h"

#include <string>

namespace game {

void DailyRewardsManager::Start() {
    GenerateReward();
    DisplayReward();
}

const DailyRewardsManager::Band& DailyRewardsManager::BandFor(float roll) {
    // The first limit not below the roll wins, so the bands must stay in rising order: 80 passes
    // 50 and 75 and lands in the 95 band, while exactly 50 stays in the first.
    for (const Band& band : kBands) {
        if (roll <= band.upToRoll) return band;
    }
    return kBands.back();
}

void DailyRewardsManager::GenerateReward() {
    const Band& band = BandFor(platform::Random::Value() * 100.0f);
    reward_ = platform::Random::Range(band.least, band.most + 1);
}

void DailyRewardsManager::DisplayReward() {
    if (rewardSummText) rewardSummText->SetText(std::to_string(reward_));
}

void DailyRewardsManager::ClaimReward() {
    TZ_API::AddCurrency(reward_);
    if (RewardScreen) RewardScreen->SetActive(false);
}

}  // namespace game
