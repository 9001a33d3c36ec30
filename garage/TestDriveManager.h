#pragma once

#include "game/ITestDrives.h"
#include "game/TestDriveDictWrapper.h"
#include "platform/calendar/DateTime.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <map>

namespace game {

// Lends locked cars for a while. Keeps each lent car's end moment, stored as "TestDriveData", checks the
// car on display once a second, shows the time left on the play button and relocks the car once its time
// is over; the showroom then shows it again with its price. The showroom also ends a drive that is over
// before it shows the car, so an ended drive is never offered for a race.
class TestDriveManager : public platform::Behaviour, public ITestDrives {
  public:
    void Start() override;
    void Update() override;

    // Lends nothing by itself: the caller has unlocked the car. A negative length counts as 0.
    void AddTestDrive(int carIndex, int durationMinutes) override;
    void EndTestDrive(int carIndex) override;
    // Relocks and forgets car `carIndex` when its drive is over; true when it did.
    bool EndIfOver(int carIndex);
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
    // The record is read at the first use, which can come before Start: the showroom shows its first
    // car when it wakes.
    void EnsureLoaded();

    bool loaded_ = false;
};

}  // namespace game
