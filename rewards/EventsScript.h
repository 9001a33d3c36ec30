#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <string>

namespace game {

// The rewarded videos requested by placement name: "Main_Menu" pays the main menu's reward streak,
// "Game_Over" the results panel's triple coins and "Test_Drive" a test drive of the car on display.
// Every reward of the ad service reaches it while it is enabled; a grant latches it against a second
// one for rewardDelay seconds of game time (frozen game time holds the latch). Other placements, the
// typed ones of AdManager included, are left alone.
class EventsScript : public platform::Behaviour {
  public:
    EventsScript();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnRewardGranted(const std::string& placementName);
    // The test-drive grant: unlocks the car on display, lends it for five minutes when it was not
    // owned, hides the "Test Drive" button and opens the tuning menu.
    void ModSelection();
    void ResetRewardGranted() { rewardGranted = false; }

    static constexpr const char* kMainMenuScene = "CarMainMenu";

    bool rewardGranted = false;
    float rewardDelay = 5.0f;
    // Developer shortcut: key O runs the test-drive grant without a video.
    bool developerShortcuts = false;

  private:
    platform::Routine BindWhenServiceExists();
    void BindAds();
    void UnbindAds();
    // False, with the error logged, when the placement's target is not in the scene.
    bool Dispatch(const std::string& placementName);

    platform::Ref<platform::Component> ads_;
    platform::RoutineHandle bindRoutine_{};
    platform::SubscriptionId rewardSubscription_ = 0;
};

}  // namespace game
