#include "platform/render/QualitySettings.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"

#include "tests/support/GameSessionTest.h"

#include <array>
#include <string>

namespace scenes {
namespace {

const std::array<std::string, 4> kSteering = {"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick"};
const std::array<std::string, 3> kQuality = {"Low", "Medium", "High"};

// The options panel of the main menu and of the race's pause menu, pressed as a player presses it:
// the boxes of a choice show the one that is chosen, and only that one.
class OptionsChoiceTest : public test_support::GameSessionTest {
  protected:
    void OpenGarageOptions() { Tap("OptionsButton"); }
    void CloseGarageOptions() { Tap("OptionsMenu/BackButton"); }

    void OpenPauseOptions() {
        TapWhenReady("TZ_RaceMenus/PauseButton");
        Tap("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/OptionsButton");
    }
    void ClosePauseOptions() {
        Tap("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/OptionsMenu/OptionsBack");
        Tap("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/ResumeButton");
    }

    // The names of the boxes shown on among `names`, joined.
    template <std::size_t N>
    std::string ShownOn(const std::array<std::string, N>& names) const {
        std::string on;
        for (const std::string& name : names) {
            if (Find(panel_ + name).GetComponent<platform::Toggle>()->isOn())
                on += (on.empty() ? "" : " ") + name;
        }
        return on;
    }

    // Presses each choice in turn, the chosen one twice: after each press the panel shows that one
    // chosen, and it is the one in force.
    void PressEveryChoice() {
        for (const std::string level : {"Low", "Medium", "Medium", "High", "Low"}) {
            Tap(panel_ + level);
            EXPECT_EQ(ShownOn(kQuality), level) << "after pressing " << level;
            EXPECT_EQ(kQuality.at(static_cast<std::size_t>(platform::QualitySettings::QualityLevel())),
                      level);
        }
        for (const std::string type : {"Accelerometer", "Accelerometer", "Joystick", "SteeringWheel",
                                       "Touchscreen", "SteeringWheel"}) {
            Tap(panel_ + type);
            EXPECT_EQ(ShownOn(kSteering), type) << "after pressing " << type;
            EXPECT_EQ(kSteering.at(static_cast<std::size_t>(store().GetInt("ControllerType", -1))), type);
            EXPECT_EQ(kSteering.at(static_cast<std::size_t>(platform::Vehicles::mobileController())), type);
        }
    }

    std::string panel_;
};

TEST_F(OptionsChoiceTest, TheGaragesOptionsShowTheChosenSteeringAndQuality) {
    ClaimedTodaysDailyReward();
    Open(kMainMenuScene);
    panel_ = "OptionsMenu/OptionsPanel/";
    OpenGarageOptions();
    EXPECT_EQ(ShownOn(kQuality), "High") << "the engine starts at its high level";
    EXPECT_EQ(ShownOn(kSteering), "Touchscreen") << "nothing stored: touch";
    PressEveryChoice();
    CloseGarageOptions();
    OpenGarageOptions();
    EXPECT_EQ(ShownOn(kQuality), "Low");
    EXPECT_EQ(ShownOn(kSteering), "SteeringWheel");
}

TEST_F(OptionsChoiceTest, ThePauseMenusOptionsShowTheChosenSteeringAndQuality) {
    ClaimedTodaysDailyReward();
    store().SetInt("ControllerType", 3);
    Open(kMainMenuScene);
    GoRacing(kDayRaceScene);
    panel_ = "TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/OptionsMenu/OptionsPanel/";
    OpenPauseOptions();
    EXPECT_EQ(ShownOn(kQuality), "High");
    EXPECT_EQ(ShownOn(kSteering), "Joystick") << "as stored";
    PressEveryChoice();
    ClosePauseOptions();
    OpenPauseOptions();
    EXPECT_EQ(ShownOn(kQuality), "Low");
    EXPECT_EQ(ShownOn(kSteering), "SteeringWheel");
}

// After the run the end menu's options lie under the results panel. While they are open, the player
// sees and presses them in its place, their BACK included; closed, they give back the results and the
// end menu's buttons.
TEST_F(OptionsChoiceTest, TheEndMenusOptionsAreChosenInThePlaceOfTheResults) {
    ClaimedTodaysDailyReward();
    Open(kMainMenuScene);
    GoRacing(kDayRaceScene);
    game::TZ_GamePlayHandler::Instance()->player->GameOver(game::RunEnd::Crash);
    TapWhenReady("TZ_CrashedUI(Clone)/ContinueButton");
    const std::string endMenu = "TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/";
    TapWhenReady(endMenu + "PausedButtons/OptionsButton");
    panel_ = endMenu + "OptionsMenu/OptionsPanel/";
    PressEveryChoice();
    Tap(endMenu + "OptionsMenu/OptionsBack");

    Tap("TZ_RaceMenus/TZ_UIGameOverPanel/Content/NEW3XOFFER/SkipBtn");
    EXPECT_TRUE(Shown("TZ_RaceMenus/TZ_UIGameOverPanel/Content/NEWRESULTS"));
    BackToTheGarage(kMainMenuScene);
}

}  // namespace
}  // namespace scenes
