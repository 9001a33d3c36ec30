/*
 * Checks the component that tracks a single test drive through stored preferences: an end time, a
 * car index and an active flag. The tests write a drive into the preferences first and add the
 * checker afterwards, because it picks the drive up when it starts. From there they step frames
 * and watch the play button text, the ownership of the car and the keys that are left.
 */
#include "game/TZ_API.h"
#include "garage/TestDriveChecker.h"
#include "platform/calendar/BinaryDate.h"
#include "platform/device/Input.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;
using platform::DeviceCalendar;

class TestDriveCheckerTest : public ShowroomTest {
  protected:
    TestDriveChecker& AddChecker() {
        platform::GameObject& host = platform::GameObject::Create("Checker");
        TestDriveChecker& added = host.AddComponent<TestDriveChecker>();
        added.playButtonText = host.AddComponent<platform::Text>();
        engine.Step(kFrame);
        return added;
    }

    // Stores a drive the way the checker reads it: the end as a binary date written in decimal
    // text, the car as an integer. The car is unlocked too, so that a later relock can be
    // observed. A negative secondsLeft gives a drive that is already over.
    void StoreDrive(int car, double secondsLeft) {
        const platform::DateTime end = DeviceCalendar::Clock().Now().AddSeconds(secondsLeft);
        engine.Preferences().SetString("TestDriveEndTime", std::to_string(platform::BinaryDate::ToBinary(
                                                               end, DeviceCalendar::Clock().Zone())));
        engine.Preferences().SetInt("TestDriveCarIndex", car);
        TZ_API::UnlockVehice(car);
    }

    // The key is held for one frame and released for another, so a second call counts as a new
    // press.
    void PressT() {
        platform::Input::PressKey(platform::Key::T);
        engine.Step(kFrame);
        platform::Input::ReleaseKey(platform::Key::T);
        engine.Step(kFrame);
    }
};

TEST_F(TestDriveCheckerTest, WithItsKeysAbsentOnlyTheDeveloperKeyActs) {
    TestDriveChecker& checker = AddChecker();
    StepFrames(128);
    EXPECT_FALSE(engine.Preferences().HasKey("TestDriveActive"));
    PressT();
    EXPECT_FALSE(engine.Preferences().HasKey("TestDriveActive")) << "the shortcut is off by default";

    checker.developerShortcuts = true;
    engine.Preferences().SetString("TestDriveEndTime", "whatever");
    PressT();
    // The default of -1 tells a stored 0 from an absent key. The unreadable end time does not stop
    // the shortcut from clearing up.
    EXPECT_EQ(engine.Preferences().GetInt("TestDriveActive", -1), 0);
    EXPECT_FALSE(engine.Preferences().HasKey("TestDriveEndTime"));
    EXPECT_EQ(checker.playButtonText->text(), "PLAY");
}

TEST_F(TestDriveCheckerTest, AnEndThatIsNotANumberCountsAsAbsent) {
    // The texts cover no digits at all, digits with a tail, a number too large for 64 bits and a
    // leading space. Ending a drive would write TestDriveActive, so its absence shows that nothing
    // was ended.
    for (const char* text : {"soon", "12ab", "99999999999999999999999", " 5"}) {
        engine.Preferences().SetString("TestDriveEndTime", text);
        TestDriveChecker& checker = AddChecker();
        EXPECT_FALSE(checker.testDriveActive) << text;
        EXPECT_FALSE(engine.Preferences().HasKey("TestDriveActive")) << "no drive to end: " << text;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "is not a date")) << text;
        log.Clear();
    }
}

TEST_F(TestDriveCheckerTest, ARunningDriveCountsDownOnTheLentCarAndRelocksIt) {
    game::TZ_MainMenuHandler& showroom = AddShowroom();
    showroom.carIndex = 3;
    StoreDrive(3, 2.5);
    TestDriveChecker& checker = AddChecker();
    EXPECT_TRUE(checker.testDriveActive);
    // 2.5 s left already reads 00:01 in the first frame, not 00:02. The car is still owned 128
    // frames later and is relocked within the next 64, so the drive ends on a whole second of the
    // countdown, after the 2.5 s and not before.
    EXPECT_EQ(checker.playButtonText->text(), "PLAY 00:01");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "PLAY 00:01"));
    showroom.carIndex = 1;
    StepFrames(64);
    EXPECT_EQ(checker.playButtonText->text(), "PLAY") << "another car on display";
    StepFrames(64);
    EXPECT_TRUE(TZ_API::OwnedVehicle(3)) << "0.5 s were still left";
    StepFrames(64);
    EXPECT_FALSE(checker.testDriveActive);
    EXPECT_FALSE(TZ_API::OwnedVehicle(3));
    EXPECT_FALSE(engine.Preferences().HasKey("TestDriveCarIndex"));
    EXPECT_EQ(engine.Preferences().GetInt("TestDriveActive", -1), 0);
}

TEST_F(TestDriveCheckerTest, AnEndedDriveIsRelockedAtStart) {
    StoreDrive(4, -10.0);
    TestDriveChecker& checker = AddChecker();
    EXPECT_FALSE(checker.testDriveActive);
    EXPECT_FALSE(TZ_API::OwnedVehicle(4));
    EXPECT_EQ(checker.playButtonText->text(), "PLAY");
}

TEST_F(TestDriveCheckerTest, TheDeveloperKeyEndsARunningDriveAndItsCountdown) {
    // 100 s cannot run out within the frames stepped here, so the relock must come from the key.
    // The 128 frames afterwards give a surviving countdown two seconds to write its time again.
    StoreDrive(4, 100.0);
    TestDriveChecker& checker = AddChecker();
    checker.developerShortcuts = true;
    PressT();
    EXPECT_FALSE(TZ_API::OwnedVehicle(4));
    StepFrames(128);
    EXPECT_EQ(checker.playButtonText->text(), "PLAY") << "no more time shown";
}

}  // namespace
}  // namespace garage_testing
