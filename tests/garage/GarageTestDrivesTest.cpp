#include "game/ITestDrives.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/TimeSpan.h"
#include "scenes/MainMenuScene.h"

#include "tests/support/GameSessionTest.h"

#include <string>

namespace garage_testing {
namespace {

using namespace game;
using platform::DeviceCalendar;
using platform::TimeSpan;

constexpr int kLentCar = 2;  // for sale: the Zephra RS

// Test drives in the garage the game opens, with the lent car on display.
class GarageTestDrivesTest : public test_support::GameSessionTest {
  protected:
    void OpenGarage() {
        ClaimedTodaysDailyReward();
        Open(scenes::kMainMenuScene);
    }

    void BrowseTo(int car) {
        for (int press = 0; press < 6 && TZ_MainMenuHandler::Instance()->carIndex != car; ++press)
            Tap("CarSelection/NextCar");
    }

    // Lends the car on display as a reward's grant does: unlocked, then its drive recorded.
    static void Lend(int car, int minutes) {
        TZ_API::UnlockVehice(car);
        FindSeam<ITestDrives>()->AddTestDrive(car, minutes);
    }

    // The play button after the next check of the drives (once a second).
    std::string PlayLabel() {
        Frames(65);
        return TextOf("CarSelection/Play/Text");
    }

    static void Advance(double seconds) { DeviceCalendar::Clock().Advance(TimeSpan::FromSeconds(seconds)); }
};

TEST_F(GarageTestDrivesTest, ADriveRunsForItsOwnLengthThroughARestartAndAClockSetBack) {
    OpenGarage();
    BrowseTo(kLentCar);
    Lend(kLentCar, 12);
    EXPECT_EQ(PlayLabel(), "PLAY 12:00");
    Advance(60.0);
    EXPECT_EQ(PlayLabel(), "PLAY 11:00");

    Relaunch();
    OpenGarage();
    BrowseTo(kLentCar);
    EXPECT_EQ(PlayLabel(), "PLAY 11:00");
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "ends too far ahead"));

    Advance(-24 * 3600.0);  // the device clock is set back a day
    EXPECT_EQ(PlayLabel(), "PLAY 12:00") << "no car is kept longer than it was lent for";
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Warning,
        "test drive of car 2 ends too far ahead (clock set back?); it ends 12 minutes from now"));
    Advance(12 * 60.0);
    PlayLabel();
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
}

}  // namespace
}  // namespace garage_testing
