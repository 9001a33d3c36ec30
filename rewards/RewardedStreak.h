#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The main menu's reward streak: each "Main_Menu" video pays 2500 coins and moves the stored streak
// one marker on, from 0 through 5 and round to 0 again; the markers show the streak every frame.
// It also requests the scene-bound "Test_Drive" video. EventsScript grants both.
class RewardedStreak : public platform::Behaviour {
  public:
    void Start() override;
    void Update() override;

    void ShowRewardedStreakAd();
    void ShowRewardedTestDriveAd();
    // The streak grant.
    void StreakAd();
    // Marker i is shown exactly when i < adCounter.
    void ShowObjectsBasedOnAdCounter();

    static constexpr const char* AdCounterKey = "AdCounter";
    static constexpr const char* kMainMenuPlacement = "Main_Menu";
    static constexpr const char* kTestDrivePlacement = "Test_Drive";
    static constexpr int kStreakLength = 6;
    static constexpr int kStreakCoins = 2500;

    int adCounter = 0;
    std::vector<platform::Ref<platform::GameObject>> objectsToActivate;

  private:
    static void ShowRewarded(const std::string& placementName);
    // The stored streak; a value outside 0 to 5 (an edited or damaged store) reads as 0, with a warning
    // once per value.
    int StoredCounter();

    std::optional<int> warnedValue_;
};

}  // namespace game
