#include "game/ITestDrives.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/TimeSpan.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"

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
    ShowCar(kLentCar);
    Lend(kLentCar, 12);
    EXPECT_EQ(PlayLabel(), "PLAY 12:00");
    Advance(60.0);
    EXPECT_EQ(PlayLabel(), "PLAY 11:00");

    Relaunch();
    OpenGarage();
    ShowCar(kLentCar);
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

// The lent car was chosen last; the game is started again after its drive ended.
TEST_F(GarageTestDrivesTest, ADriveThatEndedWhileTheGameWasClosedEndsBeforeTheGarageOffersARace) {
    OpenGarage();
    ShowCar(kLentCar);
    Lend(kLentCar, 5);
    Tap("CarSelection/NextCar");
    Tap("CarSelection/PreviousCar");
    ASSERT_TRUE(Shown("CarSelection/Play"));
    Tap("CarSelection/Play");  // chosen
    ASSERT_EQ(store().GetInt("SelectedPlayerCarIndex", -1), kLentCar);
    Advance(6 * 60.0);

    Relaunch();
    engine().Scenes().LoadScene(scenes::kMainMenuScene);
    engine().Step(kFrame);  // the garage wakes and shows the chosen car
    EXPECT_EQ(TZ_MainMenuHandler::Instance()->carIndex, kLentCar);
    EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_FALSE(Shown("CarSelection/Play")) << "no race is offered with it";
    EXPECT_TRUE(Shown("CarSelection/BuyCar"));
    EXPECT_EQ(store().GetString("TestDriveData", ""), R"({"entries":[]})");
}

// The drive ends while the player picks mode and road: the road's button races nothing, whether the
// second's check came first or not.
TEST_F(GarageTestDrivesTest, ADriveThatEndsWhileTheModeAndRoadArePickedIsNotRaced) {
    for (const bool checkedFirst : {true, false}) {
        SCOPED_TRACE(checkedFirst ? "checked first" : "pressed first");
        OpenGarage();
        ShowCar(kLentCar);
        Lend(kLentCar, 5);
        Tap("CarSelection/NextCar");
        Tap("CarSelection/PreviousCar");
        Tap("CarSelection/Play");
        if (Shown("NitroOffer/NitroOfferPopup")) Tap("NitroOffer/NitroOfferPopup/NoThanks");
        Tap("Mod Selection/Mode0");
        Advance(5 * 60.0 + 1.0);
        if (checkedFirst) Frames(65);
        Tap(std::string("SceneSelection/") + scenes::kDayRaceScene);
        Frames(10);
        EXPECT_EQ(engine().Scenes().ActiveScene().name, scenes::kMainMenuScene);
        EXPECT_FALSE(TZ_API::OwnedVehicle(kLentCar));
        EXPECT_TRUE(Shown("CarSelection/BuyCar")) << "the car is shown again with its price";
        EXPECT_FALSE(Shown("CarSelection/Play"));
        Relaunch();
    }
}

}  // namespace
}  // namespace garage_testing
