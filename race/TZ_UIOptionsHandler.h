#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace game {

// The race scene's pause menu. It does the pausing: on the session's pause it shows the menu, stops
// game time and pauses the audio; on the resume it hides the menu and restarts both. It also serves
// as the end menu after a finished run.
class TZ_UIOptionsHandler : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void ResumeGame();
    void RestartGame();
    void MainMenu();
    // Shows the options panel in place of the pause buttons, or the buttons again.
    void OptionsMenu(bool state);
    // Switches the race camera's view; nothing without a race camera.
    void ChangeCamera();

    void OnPaused();
    void OnResumed();

    platform::Ref<platform::GameObject> pausedMenu;
    platform::Ref<platform::GameObject> pausedButtons;
    platform::Ref<platform::GameObject> optionsMenu;
    platform::Ref<platform::GameObject> restartButton;

  private:
    platform::SubscriptionId pausedSubscription_ = 0;
    platform::SubscriptionId resumedSubscription_ = 0;
};

}  // namespace game
