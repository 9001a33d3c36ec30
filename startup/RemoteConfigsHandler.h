#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

#include <array>
#include <string>

namespace game {

// Turns the remote configuration's "AdPlacements" list into one stored switch per interstitial
// placement (1 on, 0 off), which the general interstitial controller reads. The switches of the last
// good read stay in force until a new one arrives.
class RemoteConfigsHandler : public platform::Behaviour {
  public:
    static constexpr const char* remoteConfigKey = "AdPlacements";
    static constexpr std::array<const char*, 10> placementNames = {
        "Play_Button",       "ClaimExp_Button", "CareerLevelStart",      "EndlessGameStart",
        "CrashedSkipRevive", "NextMission",     "ContinueLevelComplete", "Home",
        "RestartPauseMenu",  "PlayAgainCrashed"};
    static constexpr float kWaitStepSeconds = 0.5f;
    static constexpr float kWaitLimitSeconds = 20.0f;

    void Start() override;
    void OnDestroy() override;

    // The all-on list served when the remote configuration has none.
    static std::string GenerateDefaultConfig();

  private:
    void LoadRemoteConfigs();
    platform::Routine WaitForRemoteConfigs();
    void OnRemoteConfigsUpdated();

    platform::SubscriptionId updateSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
