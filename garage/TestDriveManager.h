#pragma once

#include "game/ITestDrives.h"
#include "garage/TestDriveDictWrapper.h"
#include "platform/calendar/DateTime.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <map>

namespace game {

// Lends locked cars for a while. Keeps each lent car's end moment, stored as "TestDriveData", checks the
// car on display once a second, shows the time left on the play button and relocks the car once its time
// is over. Only the car on display in the main menu is examined.
class TestDriveManager : public platform::Behaviour, public ITestDrives {
  public:
    void Start() override;
    void Update() override;

    // Lends nothing by itself: the caller has unlocked the car. A negative length counts as 0.
    void AddTestDrive(int carIndex, int durationMinutes) override;
    void LoadData();
    void SaveData();
    void LockAndRemoveCar(int index);
    platform::Routine UpdateTimerLoop();

    // "PLAY mm:ss" for the seconds left (more than 0).
    static std::string PlayLabel(double secondsLeft);

    platform::Ref<platform::Text> playButtonText;
    // Developer shortcut: key T ends the test drive of the car on display at once.
    bool developerShortcuts = false;

    // A lent car's end, and the minutes it was lent for: no car has more than those left.
    struct TestDrive {
        platform::DateTime end;
        int minutes = TestDriveEntry::kDefaultMinutes;
    };
    std::map<int, TestDrive> activeTestDrives;

  private:
    void Check();
};

}  // namespace game
