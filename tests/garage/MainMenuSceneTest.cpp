/*
 * Drives the main menu scene through its own buttons and checks what the player would see, what is
 * stored and which scene follows. Load brings the scene up, ButtonNamed finds a button by its
 * object name, and Press clicks it and runs one frame so that the effects show. Balance, ownership
 * and choices pass through TZ_API and the preferences, which is also how the garage hands its
 * selection to the race. Later tests cover the options shared with the pause menu and the
 * interstitial flows when no ad is ready.
 */
#include "ads/GarageInterController.h"
#include "ads/MainMenuReturnInterController.h"
#include "game/IRewardedVideo.h"
#include "game/TZ_API.h"
#include "garage/TZ_ModHandler.h"
#include "garage/TZ_ShowroomCamera.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TZ_UIModificationUpgrade.h"
#include "garage/TZ_UI_Color.h"
#include "garage/TestDriveManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenFade.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_UIOptionsHandler.h"
#include "race/TZ_UIOptionsManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"

#include "ShowroomTestSupport.h"

namespace garage_testing {
namespace {

using namespace game;

// The main menu as the game loads it.
class MainMenuSceneTest : public ShowroomTest {
  protected:
    // Scene loading is not immediate: the first step ends with the scene becoming active, and the
    // second gives its objects a frame of their own. The returned handler belongs to this scene
    // and must not be used once another is loaded.
    TZ_MainMenuHandler& Load() {
        engine.Scenes().LoadScene(scenes::kMainMenuScene);
        engine.Step(kFrame);  // the scene activates at the end of this frame
        engine.Step(kFrame);
        TZ_MainMenuHandler* handler = TZ_MainMenuHandler::Instance();
        EXPECT_NE(handler, nullptr);
        return *handler;
    }

    // The button named `name` under `root`, active or not.
    static platform::Button& ButtonNamed(const platform::GameObject& root, std::string_view name) {
        // The first match wins, so a name that may occur more than once, such as "Buy" or
        // "BackButton", needs a root narrow enough to hold just the intended one. Inactive buttons
        // are found too, which lets Press say that a button is off screen rather than missing.
        for (platform::Button* button : root.GetComponentsInChildren<platform::Button>(true)) {
            if (button->gameObject().name() == name) return *button;
        }
        throw std::runtime_error("no button " + std::string(name));
    }

    void Press(platform::Button& button) {
        // Click is called directly and not through a touch on the screen, so visibility is checked
        // here. A failed ASSERT leaves only this function; the test that called it carries on.
        ASSERT_TRUE(button.gameObject().activeInHierarchy())
            << button.gameObject().name() << " is not on screen";
        button.Click();
        engine.Step(kFrame);
    }

    platform::GameObject& Canvas() { return *platform::GameObject::Find("TZ_MainMenuCanvas"); }
};

TEST_F(MainMenuSceneTest, TheSceneShowsTheFirstCarTheBalanceAndPlaysTheMenuMusic) {
    // Paid in before the scene loads, so the balance label has to be right from the start and not
    // only after a change.
    TZ_API::AddCurrency(750);
    TZ_MainMenuHandler& handler = Load();
    EXPECT_EQ(handler.carIndex, 0);
    EXPECT_TRUE(handler.carSelectionMenu->activeSelf());
    EXPECT_EQ(handler.currency->text(), "750");
    EXPECT_TRUE(handler.selectCarButton->activeInHierarchy());
    EXPECT_FALSE(handler.buyCarButton->activeInHierarchy());
    ASSERT_TRUE(handler.mainMenuSoundtrack);
    EXPECT_EQ(handler.mainMenuSoundtrack->gameObject().name(), "Main Menu Soundtrack");
    EXPECT_TRUE(handler.mainMenuSoundtrack->loop);
    EXPECT_TRUE(handler.mainMenuSoundtrack->ignoreListenerPause);
    EXPECT_EQ(handler.mainMenuSoundtrack->volume, 0.35f);
    EXPECT_TRUE(handler.mainMenuSoundtrack->isPlaying());
    for (const char* child : {"Test Drive", "TestDriveNew", "WatchAd", "Mod Selection"})
        EXPECT_NE(Canvas().transform().Find(child), nullptr) << child;
    EXPECT_FALSE(handler.modCarPanel->activeInHierarchy());
    // The mod handler sits on the panel's parent, so it can be reached while the panel itself is
    // hidden.
    EXPECT_EQ(TZ_ModHandler::Instance(),
              handler.modCarPanel->transform().parent()->gameObject().GetComponent<TZ_ModHandler>());
}

TEST_F(MainMenuSceneTest, BrowsingBuyingCustomisingAndStartingTheRaceThroughTheButtons) {
    TZ_MainMenuHandler& handler = Load();
    const platform::GameObject& canvas = Canvas();
    Press(ButtonNamed(canvas, "NextCar"));
    EXPECT_EQ(handler.carIndex, 1);
    EXPECT_EQ(canvas.transform()
                  .Find("CarSelection/CarIndexSlider")
                  ->gameObject()
                  .GetComponent<platform::Slider>()
                  ->value(),
              1.0f);
    // Pressed with an empty balance on purpose: the popup names the missing amount, which is then
    // the full price of 15000.
    Press(ButtonNamed(canvas, "BuyCar"));
    TZ_UIInfoDisplayer& popup = *TZ_UIInfoDisplayer::Instance();
    EXPECT_TRUE(popup.notEnoughMoney->activeSelf());
    EXPECT_EQ(popup.notEnoughMoneyDescText->text(), "You have to earn 15000 more coins to buy this car");
    EXPECT_TRUE(popup.Shop->activeSelf());

    // The money runs 30000, less 15000 for the car, less 3000 for the paint, less 2500 for the
    // engine upgrade, which leaves the 9500 checked below.
    TZ_API::AddCurrency(30000);
    Press(ButtonNamed(canvas, "BuyCar"));
    EXPECT_TRUE(TZ_API::OwnedVehicle(1));
    EXPECT_EQ(TZ_API::GetCurrency(), 15000);

    Press(ButtonNamed(canvas, "Customize"));
    EXPECT_TRUE(handler.modCarPanel->activeInHierarchy());
    Press(ButtonNamed(canvas, "PAINT"));
    platform::GameObject& paintTile = ButtonNamed(canvas, "Paint0").gameObject();
    Press(ButtonNamed(paintTile, "Buy"));
    EXPECT_TRUE(paintTile.GetComponent<TZ_UI_Color>()->purchased);
    EXPECT_EQ(TZ_API::GetCurrency(), 12000);
    Press(ButtonNamed(canvas, "UPGRADES"));
    platform::Button& engineUpgrade = ButtonNamed(
        canvas.transform().Find("TZ_ModHandler/ModCarPanel/UPGRADESClass/UpgradeENGINE")->gameObject(),
        "BuyUpgrade");
    Press(engineUpgrade);
    EXPECT_EQ(engine.Preferences().GetInt(handler.createdCars[1]->name() + "EngineLevel", 0), 1);
    EXPECT_EQ(TZ_API::GetCurrency(), 9500);
    // The level is stored by the press itself; the label is given one more frame to follow.
    engine.Step(kFrame);
    EXPECT_EQ(TZ_ModHandler::Instance()->engineUpgradeLevel->text(), "1");
    Press(ButtonNamed(*handler.modCarPanel, "BackButton"));
    EXPECT_FALSE(handler.modCarPanel->activeInHierarchy());
    EXPECT_TRUE(handler.carSelectionMenu->activeSelf());

    // The four scores differ so that a mix-up shows: 33, the third, must appear under the
    // time-left mode, which Mode2 starts as TimeAttack.
    TZ_API::SaveHighScores({11, 22, 33, 44});
    Press(ButtonNamed(canvas, "Play"));
    EXPECT_TRUE(handler.modsSelectionMenu->activeSelf());
    EXPECT_EQ(handler.bestScoreTimeLeft->text(), "BEST SCORE\n33");
    Press(ButtonNamed(canvas, "Mode2"));
    EXPECT_TRUE(handler.sceneSelectionMenu->activeSelf());
    Press(ButtonNamed(canvas, scenes::kNightRaceScene));
    // These three stored values carry the choice over to the race scene: car 1, mode 2 and the
    // road's scene name.
    EXPECT_EQ(engine.Preferences().GetInt("SelectedPlayerCarIndex", -1), 1);
    EXPECT_EQ(engine.Preferences().GetInt("SelectedModeIndex", -1), 2);
    EXPECT_EQ(engine.Preferences().GetString("SelectedScene", ""), scenes::kNightRaceScene);
    StepFrames(6);
    ASSERT_NE(TZ_GamePlayHandler::Instance(), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene().name, scenes::kNightRaceScene);
    EXPECT_EQ(TZ_GamePlayHandler::Instance()->mode, TZ_GamePlayHandler::Mode::TimeAttack);

    // The handler and canvas from the start of the test belong to the earlier menu, so the new
    // handler is asked for through Instance.
    engine.Scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(2);
    EXPECT_EQ(TZ_MainMenuHandler::Instance()->carIndex, 1) << "back in the garage with the car raced";
}

TEST_F(MainMenuSceneTest, ARewardedButtonWithoutAVideoReadyWarns) {
    Load();
    Press(ButtonNamed(Canvas(), "NextCar"));  // a car for sale, which the test drive is offered for
    Press(ButtonNamed(Canvas(), "Test Drive"));
    // The press must leave a trace in the log that names the placement, even though no video can
    // be shown.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Advora rewarded ad is not ready for placement 'Test_Drive'."));
}

TEST_F(MainMenuSceneTest, TheOptionsAreStoredAndAppliedInTheGarage) {
    TZ_MainMenuHandler& handler = Load();
    Press(ButtonNamed(Canvas(), "OptionsButton"));
    TZ_UIOptionsManager& options = *platform::FindObjectOfType<TZ_UIOptionsManager>();
    options.masterVolume->SetValue(0.5f);
    options.musicVolume->SetValue(0.2f);
    // The draw distance is kept as a whole number, so 640.4 reaches the camera as 640.
    options.drawDistance->SetValue(640.4f);
    EXPECT_EQ(engine.Preferences().GetFloat("MasterVolume", 0.0f), 0.5f);
    EXPECT_EQ(platform::AudioListener::Volume(), 0.5f);
    // Music and master volume stay separate: the source gets 0.2, not 0.2 times 0.5, and the
    // master value goes to the listener.
    EXPECT_EQ(handler.mainMenuSoundtrack->volume, 0.2f);
    EXPECT_EQ(platform::Camera::Main()->farClipPlane, 640.0f);
    Press(ButtonNamed(*handler.optionsMenu, "Low"));
    EXPECT_EQ(platform::QualitySettings::QualityLevel(), 0);
    Press(ButtonNamed(*handler.optionsMenu, "Joystick"));
    EXPECT_EQ(engine.Preferences().GetInt("ControllerType", -1), 3);
    EXPECT_TRUE(options.joystick->isOn());
    Press(ButtonNamed(*handler.optionsMenu, "BackButton"));
    EXPECT_TRUE(handler.carSelectionMenu->activeSelf());
}

TEST_F(MainMenuSceneTest, TheRacesPauseMenuHoldsTheSameOptions) {
    engine.Preferences().SetInt("DrawDistance", 900);
    engine.Scenes().LoadScene(scenes::kDayRaceScene);
    StepFrames(3);
    TZ_UIOptionsHandler& pause = *platform::FindObjectOfType<TZ_UIOptionsHandler>();
    EXPECT_EQ(platform::Camera::Main()->farClipPlane, 900.0f) << "the race applies the stored draw distance";
    pause.ResumeGame();  // pauses
    pause.OptionsMenu(true);
    // Looked up after the options have been opened, so that the panel's manager is active when it
    // is searched for.
    TZ_UIOptionsManager* options = platform::FindObjectOfType<TZ_UIOptionsManager>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->drawDistance->value(), 900.0f);
    options->masterVolume->SetValue(0.3f);
    EXPECT_EQ(engine.Preferences().GetFloat("MasterVolume", 0.0f), 0.3f);
    // Clicked without Press, so no frame runs before the checks: the menus must switch within the
    // click itself.
    ButtonNamed(*pause.optionsMenu, "OptionsBack").Click();
    EXPECT_FALSE(pause.optionsMenu->activeSelf());
    EXPECT_TRUE(pause.pausedButtons->activeSelf());
}

}  // namespace
}  // namespace garage_testing

namespace garage_testing {
namespace {

TEST_F(MainMenuSceneTest, TheSeventhArrowPressStagesTheGaragesInterstitialAndTheMenuComesBack) {
    Load();
    platform::GameObject& canvas = Canvas();
    const platform::CanvasGroup& menu = *canvas.GetComponent<platform::CanvasGroup>();
    const platform::ScreenFade& fade = *platform::FindObjectOfType<platform::ScreenFade>();
    const TZ_ShowroomCamera& camera = *platform::FindObjectOfType<TZ_ShowroomCamera>();
    const GarageInterController& garageAds = *platform::FindObjectOfType<GarageInterController>();
    ASSERT_TRUE(camera.orbitingNow);
    // Six presses going forward and back in turn end on the first car again and stay one short of
    // the seventh, which starts the flow.
    for (int press = 0; press < 6; ++press) Press(ButtonNamed(canvas, press % 2 ? "PreviousCar" : "NextCar"));
    EXPECT_FALSE(garageAds.FlowActive());
    Press(ButtonNamed(canvas, "NextCar"));
    EXPECT_TRUE(garageAds.FlowActive());
    EXPECT_EQ(engine.Preferences().GetInt(GarageInterController::ArrowClicksKey, 0), 7);
    // 128 frames are two seconds, enough for the whole lead-in to finish but not for the flow to
    // end. The checks below describe this middle state, in which the arrows no longer react.
    StepFrames(64 * 2);  // settle, the menu fades out, the screen goes dark, the camera swings
    EXPECT_EQ(menu.alpha(), 0.0f);
    EXPECT_FALSE(ButtonNamed(canvas, "NextCar").IsInteractable());
    EXPECT_EQ(fade.alpha(), 1.0f);
    EXPECT_FALSE(camera.orbitingNow);
    // Four more seconds. Each value checked at the halfway point must now be back to what it was,
    // or the player would be left with a dark or dead menu.
    StepFrames(64 * 4);  // no ad is ready here: the show is refused and everything is undone
    EXPECT_FALSE(garageAds.FlowActive());
    EXPECT_EQ(menu.alpha(), 1.0f);
    EXPECT_TRUE(ButtonNamed(canvas, "NextCar").IsInteractable());
    EXPECT_EQ(fade.alpha(), 0.0f);
    EXPECT_TRUE(camera.orbitingNow);
}

TEST_F(MainMenuSceneTest, ComingBackFromTheRacesPauseMenuUsesUpItsInterstitialRequest) {
    // The request is stored before the menu loads, as it would be on leaving a race.
    MainMenuReturnInterController::ScheduleOnNextMainMenu();
    Load();
    EXPECT_NE(platform::FindObjectOfType<MainMenuReturnInterController>(), nullptr);
    // The default of -1 tells a request that was used up, stored as 0, from a key that was never
    // written.
    EXPECT_EQ(engine.Preferences().GetInt(MainMenuReturnInterController::PP_PendingKey, -1), 0);
    EXPECT_EQ(engine.Preferences().GetInt("InternalInterstitialActive", 0), 0) << "no ad ready, no flow";
}

}  // namespace
}  // namespace garage_testing
