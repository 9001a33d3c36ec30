/*
 * Requests rewarded videos and keeps the streak in the preference store; adCounter is only a copy,
 * reread every frame. Asking and paying are separate steps: the two ad methods just request a
 * video, and StreakAd has to be called to advance the streak and add the coins.
 */
#include "rewards/RewardedStreak.h"

#include "game/IRewardedVideo.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

void RewardedStreak::Start() {
    adCounter = StoredCounter();
    platform::Log::Info("adCounter{}", adCounter);
}

void RewardedStreak::Update() {
    adCounter = StoredCounter();
    ShowObjectsBasedOnAdCounter();
}

void RewardedStreak::ShowRewardedStreakAd() {
    ShowRewarded(kMainMenuPlacement);
}

void RewardedStreak::ShowRewardedTestDriveAd() {
    ShowRewarded(kTestDrivePlacement);
}

void RewardedStreak::ShowRewarded(const std::string& placementName) {
    IRewardedVideo* ads = FindSeam<IRewardedVideo>();
    // When the request is refused, a load is asked for so that a later press may succeed.
    if (ads != nullptr && ads->ShowRewarded(placementName)) return;
    platform::Log::Warning("Advora rewarded ad is not ready for placement '{}'.", placementName);
    if (ads != nullptr) ads->LoadRewarded();
}

void RewardedStreak::StreakAd() {
    // Wraps after the last step: 4 becomes 5, then (5 + 1) % 6 = 0, which hides the markers again.
    adCounter = (StoredCounter() + 1) % kStreakLength;
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(AdCounterKey, adCounter);
    TZ_API::AddCurrency(kStreakCoins);
    store.Save();
}

void RewardedStreak::ShowObjectsBasedOnAdCounter() {
    for (std::size_t index = 0; index < objectsToActivate.size(); ++index) {
        if (platform::GameObject* marker = objectsToActivate[index].Get()) {
            marker->SetActive(static_cast<int>(index) < adCounter);
        }
    }
}

int RewardedStreak::StoredCounter() {
    const int stored = platform::Preferences().GetInt(AdCounterKey, 0);
    if (stored >= 0 && stored < kStreakLength) return stored;
    // An empty warnedValue_ differs from every int, so the first bad value is logged; without this
    // test Update would log it each frame.
    if (warnedValue_ != stored) {
        platform::Log::Warning("RewardedStreak: the stored \"{}\" {} is outside 0 to {}; counted as 0",
                               AdCounterKey, stored, kStreakLength - 1);
        warnedValue_ = stored;
    }
    return 0;
}

}  // namespace game
