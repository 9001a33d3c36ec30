#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// The older single test-drive timer: one lent car under "TestDriveCarIndex" whose end is the text
// "TestDriveEndTime" (a binary date as a decimal integer). Nothing in the game writes these keys any
// more; a scene may still place the component.
class TestDriveChecker : public platform::Behaviour {
  public:
    void Start() override;
    void Update() override;

    void DisableTestDrive();

    platform::Ref<platform::Text> playButtonText;
    bool testDriveActive = false;
    // Developer shortcut: key T ends the test drive at once.
    bool developerShortcuts = false;

  private:
    platform::Routine CountDown(float secondsLeft);

    platform::RoutineHandle countDown_;
};

}  // namespace game
