/*
 * Checks how lent cars run out, using two separate clocks: Advance moves the calendar, which
 * decides when a test drive ends, while stepped frames move game time, which decides when the
 * manager looks. A grant goes through Lend, which marks the car owned and has the manager record
 * its end; a later check compares that end with the calendar, relocks the car and rewrites the
 * stored record. Only the car on display is examined, so the fixture puts the lent car there
 * first. Restart replaces the manager while preferences and calendar stay, so the stored record
 * has to carry the drive across.
 */
#include "game/TZ_API.h"
#include "game/TestDriveDictWrapper.h"
#include "garage/TestDriveManager.h"
#include "platform/calendar/BinaryDate.h"
#include "platform/calendar/TimeSpan.h"
#include "platform/device/Input.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;

using game::TestDriveDictWrapper;
using game::TestDriveManager;
using platform::DeviceCalendar;
using platform::TimeSpan;

constexpr int kLentCar = 2;  // a car for sale

class TestDriveManagerTest : public ShowroomTest {
  protected:
    TestDriveManagerTest() {
        showroom = &AddShowroom();
        // The lent car is put on display before the manager is added, because the first check
        // already runs inside AddManager and looks at the displayed car.
        showroom->carIndex = kLentCar;
        manager = &AddManager();
    }

    TestDriveManager& AddManager() {
        platform::GameObject& host = platform::GameObject::Create("TestDrive");
        TestDriveManager& added = host.AddComponent<TestDriveManager>();
        // Set before the frame runs, since the first check may already write to this label.
        added.playButtonText = host.AddComponent<platform::Text>();
        engine.Step(kFrame);  // starts: loads the record and runs the first check
        return added;
    }

    // The main menu is opened again: a fresh manager reads the stored record.
    TestDriveManager& Restart() {
        // The step lets the old manager go before a new one starts, so the two never work on the
        // same record side by side.
        platform::Destroy(manager->gameObject());
        engine.Step(kFrame);
        manager = &AddManager();
        return *manager;
    }

    // Ownership and grant are separate steps: the car is unlocked just as a bought one would be,
    // and AddTestDrive then puts an end to that ownership on record.
    void Lend(int car, int minutes = 5) {
        TZ_API::UnlockVehice(car);
        manager->AddTestDrive(car, minutes);
    }

    // One check of the loop: it runs once a second of game time.
    void NextCheck() { StepFrames(64); }

    std::string Label() const { return manager->playButtonText->text(); }
    std::string Record() { return engine.Preferences().GetString("TestDriveData", ""); }
    // Negative seconds set the calendar back. No frame runs here, so nothing reacts until the next
    // check.
    static void Advance(double seconds) { DeviceCalendar::Clock().Advance(TimeSpan::FromSeconds(seconds)); }

    game::TZ_MainMenuHandler* showroom = nullptr;
    TestDriveManager* manager = nullptr;
};

TEST(TestDrivePlayLabel, MinutesAndSecondsAreCutAndWrittenWithTwoDigits) {
    // Fractions are cut, not rounded: 299.5 becomes 299 whole seconds, which is 4 minutes 59. Time
    // below zero reads as none left, and 6000 seconds shows that minutes run past 99 without
    // turning into hours.
    const std::pair<double, const char*> cases[] = {{300.0, "PLAY 05:00"}, {299.5, "PLAY 04:59"},
                                                    {61.9, "PLAY 01:01"},  {0.5, "PLAY 00:00"},
                                                    {-3.0, "PLAY 00:00"},  {6000.0, "PLAY 100:00"}};
    for (const auto& [seconds, label] : cases)
        EXPECT_EQ(TestDriveManager::PlayLabel(seconds), label) << seconds;
}

TEST_F(TestDriveManagerTest, AGrantShowsTheTimeLeftAndIsStoredAsALocalBinaryDate) {
    EXPECT_EQ(Label(), "PLAY");
    Lend(kLentCar);
    const auto record = TestDriveDictWrapper::FromJson(Record());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->entries.size(), 1u);
    EXPECT_EQ(record->entries[0].carIndex, kLentCar);
    EXPECT_LT(record->entries[0].endTimeBinary, 0) << "bit 63: a local date-time";
    const auto end =
        platform::BinaryDate::FromBinary(record->entries[0].endTimeBinary, DeviceCalendar::Clock().Zone());
    EXPECT_EQ(*end, DeviceCalendar::Clock().Now().AddMinutes(5));
    NextCheck();
    EXPECT_EQ(Label(), "PLAY 05:00");
    // The calendar stood still during the first check, which therefore saw the full 300 seconds.
    // Now 299.5 are left, cut to 04:59.
    Advance(0.5);
    NextCheck();
    EXPECT_EQ(Label(), "PLAY 04:59");
}

TEST_F(TestDriveManagerTest, AtTheFirstCheckWithNoTimeLeftTheCarIsRelockedAndForgotten) {
    Lend(kLentCar);
    NextCheck();
    // Half a second is left, which already reads 00:00 although the car is still owned, so the
    // label alone does not tell that a drive is over.
    Advance(299.5);
    NextCheck();
    EXPECT_EQ(Label(), "PLAY 00:00");
    EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar));
    Advance(0.5);  // exactly at the end
    NextCheck();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_TRUE(manager->activeTestDrives.empty());
    EXPECT_EQ(Record(), R"({"entries":[]})");
    EXPECT_EQ(Label(), "PLAY 00:00") << "the relocking step leaves the label";
    NextCheck();
    EXPECT_EQ(Label(), "PLAY");
}

TEST_F(TestDriveManagerTest, ACarNotOnDisplayIsNotExamined) {
    Lend(kLentCar);
    showroom->carIndex = 3;
    Advance(3600.0);
    // Five checks pass with car 3 on display, and the lent car keeps its entry although an hour
    // has gone by on a five-minute grant.
    StepFrames(64 * 5);
    EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_TRUE(manager->activeTestDrives.contains(kLentCar));
    EXPECT_EQ(Label(), "PLAY");
    showroom->carIndex = kLentCar;
    NextCheck();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar)) << "expired the first time it is on display";
}

TEST_F(TestDriveManagerTest, GrantingTwiceKeepsOneEntryWithTheLaterEnd) {
    Lend(kLentCar);
    Advance(120.0);
    // The first grant ends at 300 seconds; the second, made at 120, ends at 420. The check then
    // shows 420 - 120 = 300 seconds, or 05:00, where keeping the first end would show 03:00.
    Lend(kLentCar);
    EXPECT_EQ(TestDriveDictWrapper::FromJson(Record())->entries.size(), 1u);
    NextCheck();
    EXPECT_EQ(Label(), "PLAY 05:00");
}

TEST_F(TestDriveManagerTest, ATestDriveCarriesOverARestartAndExpiresAfterIt) {
    Lend(kLentCar);
    // 300 - 100 leaves 200 seconds, which is 03:20 after the restart; the next 200 bring the drive
    // to exactly zero.
    Advance(100.0);
    Restart();
    EXPECT_EQ(Label(), "PLAY 03:20") << "the first check runs at once";
    Advance(200.0);
    NextCheck();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    Restart();
    EXPECT_EQ(Label(), "PLAY");
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
}

TEST_F(TestDriveManagerTest, AnExpiredDriveFoundAtARestartIsRelocked) {
    Lend(kLentCar);
    Advance(3 * 24 * 3600.0);  // the player comes back days later
    // No separate check is run: the new manager's first one, made inside Restart, finds the drive
    // over and relocks the car.
    Restart();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_EQ(Record(), R"({"entries":[]})");
}

TEST_F(TestDriveManagerTest, TheClockSetBackNeverLendsACarForLongerThanItsGrant) {
    Lend(kLentCar);
    // The stored end now lies 30 days and 5 minutes ahead. Taken as it stands it would lend the
    // car for a month, so the restart must shorten it.
    Advance(-30 * 24 * 3600.0);  // the device clock is set back a month
    Restart();
    EXPECT_EQ(Label(), "PLAY 05:00") << "pulled in to the drive's length";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ends too far ahead"));
    Advance(300.0);
    NextCheck();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    Advance(30 * 24 * 3600.0);  // and forward again
    NextCheck();
    EXPECT_EQ(Label(), "PLAY");
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
}

TEST_F(TestDriveManagerTest, TheStoredEndKeepsItsMomentWhenTheTimeZoneChanges) {
    Lend(kLentCar);
    Advance(60.0);
    // The end was stored as 12:05 local time while the zone was UTC. The new zone's clock reads
    // 17:31, so comparing bare clock readings would end the drive at once; kept as a moment, 300 -
    // 60 = 240 seconds remain.
    DeviceCalendar::Clock().SetZone(*platform::TimeZoneRule::Fixed(TimeSpan::FromHours(5.5)));
    Restart();
    EXPECT_EQ(Label(), "PLAY 04:00");
}

TEST_F(TestDriveManagerTest, ARecordThatIsNotValidLoadsNothingAndIsRewrittenAtTheNextChange) {
    engine.Preferences().SetString("TestDriveData", R"({"entries":[{"carIndex":"two"}]})");
    Restart();
    EXPECT_TRUE(manager->activeTestDrives.empty());
    EXPECT_EQ(Label(), "PLAY");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "not a valid record"));
    EXPECT_EQ(Record(), R"({"entries":[{"carIndex":"two"}]})") << "kept until the next change";
    Lend(3);
    EXPECT_TRUE(TestDriveDictWrapper::FromJson(Record()));
}

TEST_F(TestDriveManagerTest, AnEntryWhoseEndIsNoDateIsDropped) {
    // Ticks past the year 9999.
    const auto beyondTheCalendar =
        static_cast<std::int64_t>(platform::BinaryDate::kLocalBit | 4'000'000'000'000'000'000ull);
    // Car 3 gets the impossible end and car 4 a valid one in the distant past. Car 4's entry
    // survives the first check although its time is long over, because car 2 is on display.
    engine.Preferences().SetString("TestDriveData", R"({"entries":[{"carIndex":3,"endTimeBinary":)" +
                                                        std::to_string(beyondTheCalendar) +
                                                        R"(},{"carIndex":4,"endTimeBinary":1}]})");
    Restart();
    EXPECT_FALSE(manager->activeTestDrives.contains(3));
    EXPECT_TRUE(manager->activeTestDrives.contains(4)) << "the other entries load";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "test drive of car 3 has no valid end"));
}

TEST_F(TestDriveManagerTest, TheRelockKeyIsADeveloperShortcutForLentCarsOnly) {
    Lend(kLentCar);
    TZ_API::UnlockVehice(3);  // bought
    platform::Input::PressKey(platform::Key::T);
    engine.Step(kFrame);
    // The key is released for a frame so that the next PressKey counts as a new press and not as
    // one still held.
    platform::Input::ReleaseKey(platform::Key::T);
    engine.Step(kFrame);
    EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar)) << "off by default";

    manager->developerShortcuts = true;
    showroom->carIndex = 3;
    platform::Input::PressKey(platform::Key::T);
    engine.Step(kFrame);
    platform::Input::ReleaseKey(platform::Key::T);
    engine.Step(kFrame);
    EXPECT_TRUE(TZ_API::OwnedVehicle(3)) << "a bought car is never relocked";

    showroom->carIndex = kLentCar;
    platform::Input::PressKey(platform::Key::T);
    // A single frame is enough, as the key does not wait for the once-a-second check.
    engine.Step(kFrame);
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_FALSE(manager->activeTestDrives.contains(kLentCar));
}

TEST_F(TestDriveManagerTest, NoLabelStillRelocks) {
    // The label is taken away before the drive runs out, so the relocking check has nothing to
    // write to and must still finish its work.
    manager->playButtonText = nullptr;
    Lend(kLentCar);
    Advance(301.0);
    NextCheck();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
}

}  // namespace
}  // namespace garage_testing
