#include "ads/InterstitialController.h"
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIDynamicScoreDisplayer.h"
#include "race/TZ_UIGameplayPanel.h"
#include "rewards/RewardManager.h"
#include "rewards/RewardType.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"
#include "scenes/UiKit.h"

#include "tests/scenes/AdSceneTest.h"
#include "tests/support/PhoneSizes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {
namespace {

using platform::GameObject;
using test_support::kFrame;
using test_support::kFramesPerSecond;

// Every screen of the game, reached as a player reaches it (presses where the pointer lands on the
// button), is checked for what would not read at the phone sizes the game is laid out for and on
// screens of other shapes: overlaps, parts off the screen, labels that do not fit, text that does not
// stand out from what is behind it (LayoutAudit).
class ScreenLayoutTest : public ad_testing::AdSceneTest,
                         public ::testing::WithParamInterface<platform::Vec2> {
  protected:
    ScreenLayoutTest() { platform::Screen::Current().SetSize(GetParam()); }

    // The object at a path of names from a root object that is active.
    static GameObject* At(const std::string& path) {
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (root == nullptr || slash == std::string::npos) return root;
        platform::Transform* found = root->transform().Find(path.substr(slash + 1));
        return found != nullptr ? &found->gameObject() : nullptr;
    }

    void Audit(const std::string& screen) {
        const std::vector<platform::LayoutFault> faults =
            platform::LayoutAudit(platform::Font::Bundled()).Check();
        std::string listed;
        for (const platform::LayoutFault& fault : faults)
            listed += std::string("  ") + platform::ToString(fault.kind) + ": " + fault.message + "\n";
        EXPECT_TRUE(faults.empty()) << screen << " at " << GetParam().x << "x" << GetParam().y << ":\n"
                                    << listed;
        ++screens_;
    }

    // A press and release in the middle of the element, where the player's finger lands.
    void Press(const std::string& path, int frames = 1) {
        GameObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is not on screen";
        const platform::Vec2 centre =
            object->GetComponent<platform::RectTransform>()->ShownPoint({0.5f, 0.5f});
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast(centre);
        ASSERT_NE(hit, nullptr) << path;
        ASSERT_TRUE(hit->transform().IsChildOf(object->transform()) || &hit->gameObject() == object)
            << path << " lies under " << platform::LayoutAudit::PathOf(hit->gameObject());
        platform::EventSystem::Current().Click(centre);
        StepFrames(frames);
    }

    static bool Shown(const std::string& path) {
        const GameObject* object = At(path);
        return object != nullptr && object->activeInHierarchy();
    }

    void OpenMainMenu() {
        engine.Scenes().LoadScene(kMainMenuScene);
        StepFrames(kFramesPerSecond);
    }

    int screens_ = 0;
};

TEST_P(ScreenLayoutTest, BootConsentAndLoading) {
    engine.Scenes().LoadScene(kBootScene);
    StepFrames(90);
    ASSERT_TRUE(Shown("ConsentWindow"));
    Audit("the consent dialog");
    Press("ConsentWindow/Panel/DeclineButton", 30);
    ASSERT_TRUE(Shown("LoadingScreen_Persistent"));
    Audit("the loading screen");
}

TEST_P(ScreenLayoutTest, TheDailyRewardAndItsReveal) {
    OpenMainMenu();
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/DailyReward/Popup")) << "the first visit opens the daily reward";
    Audit("the daily reward");
    // The full reward's video pays through the reward dispatch, which reveals the day's prize.
    game::RewardManager::Instance()->GiveReward(game::RewardType::ClaimDailyReward);
    StepFrames(2 * kFramesPerSecond);
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/DailyReward/RewardDetails"));
    Audit("the daily reward's reveal");
    Press("TZ_MainMenuCanvas/DailyReward/RewardDetails/ContinueButton");
    Audit("the car selection after the daily reward");
}

TEST_P(ScreenLayoutTest, TheGarageMenusPopupsAndStore) {
    OpenMainMenu();
    Press("TZ_MainMenuCanvas/DailyReward/Popup/Window/ClaimButton", 2);
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/CarSelection"));
    Audit("the car selection with an owned car");

    Press("TZ_MainMenuCanvas/PrivacyButton");
    Audit("the privacy screen");
    Press("PrivacyCanvas/PrivacyScreen/Panel/BackButton");

    Press("TZ_MainMenuCanvas/OptionsButton");
    Audit("the options");
    Press("TZ_MainMenuCanvas/OptionsMenu/BackButton");
    Press("TZ_MainMenuCanvas/CreditsButton");
    Audit("the credits");
    Press("TZ_MainMenuCanvas/Credits/BackButton");

    Press("TZ_MainMenuCanvas/StoreButton");
    Audit("the coin store");
    Press("TZ_MainMenuCanvas/InfoPopup/Shop/CloseShop");

    Press("TZ_MainMenuCanvas/CarSelection/NextCar");
    Audit("the car selection with a car for sale");
    Press("TZ_MainMenuCanvas/CarSelection/BuyCar");
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/InfoPopup/NotEnoughMoney"));
    Audit("the not-enough-coins message over the coin store");
    StepFrames(3 * kFramesPerSecond);
    Press("TZ_MainMenuCanvas/InfoPopup/Shop/CloseShop");

    // A test drive of the car for sale, as its video pays it: the modes, then the play button counting
    // the drive's time down.
    game::RewardManager::Instance()->GiveReward(game::RewardType::TestDrive);
    StepFrames(1);
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/Mod Selection"));
    Press("TZ_MainMenuCanvas/Mod Selection/BackButton", kFramesPerSecond);
    ASSERT_NE(At("TZ_MainMenuCanvas/CarSelection/Play/Text")->GetComponent<platform::Text>()->text(), "PLAY");
    Audit("the car selection during a test drive");
    Press("TZ_MainMenuCanvas/CarSelection/PreviousCar");

    // The coins a reward brings are announced.
    game::TZ_UIInfoDisplayer::Instance()->ShowInfo("Coins arrived ", "+2500", game::InfoType::Info);
    StepFrames(1);
    Audit("the coins-arrived message");
    StepFrames(3 * kFramesPerSecond);

    // Play: the nitro offer for a car without nitro, then the modes and the roads.
    Press("TZ_MainMenuCanvas/CarSelection/Play");
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/NitroOffer/NitroOfferPopup"));
    Audit("the nitro offer");
    Press("TZ_MainMenuCanvas/NitroOffer/NitroOfferPopup/NoThanks");
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/Mod Selection"));
    Audit("the modes with their best scores");
    Press("TZ_MainMenuCanvas/Mod Selection/Mode0");
    Audit("the roads");
    Press(std::string("TZ_MainMenuCanvas/SceneSelection/") + kDayRaceScene, 0);
    ASSERT_TRUE(Shown("TZ_MainMenuCanvas/LoadingScreen"));
    Audit("the race's loading screen");
}

TEST_P(ScreenLayoutTest, TheCustomisationScreenWithEachCategoryAndTheShop) {
    game::TZ_API::AddCurrency(20000);
    OpenMainMenu();
    Press("TZ_MainMenuCanvas/DailyReward/Popup/Window/ClaimButton", 2);
    Press("TZ_MainMenuCanvas/CarSelection/Customize");
    Audit("the customisation screen");
    for (const char* category : {"PAINT", "WHEELS", "UPGRADES", "DECALS", "NEON", "SPOILER", "SIREN"}) {
        Press(std::string("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/") + category);
        Audit(std::string("the customisation screen's ") + category + " panel");
    }
    // A shop with an item bought beside items for sale.
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/PAINT");
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/PAINTClass/Paint1/Buy");
    Audit("the paint shop with a paint bought");
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/UPGRADES");
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/UPGRADESClass/UpgradeENGINE/BuyUpgrade");
    Audit("the upgrades with an engine step bought");
}

TEST_P(ScreenLayoutTest, TheRaceFromCountdownToTheEndMenu) {
    game::TZ_GamePlayHandler& session = LoadRace(kDayRaceScene);
    StepFrames(kFramesPerSecond);
    Audit("the countdown");
    ASSERT_TRUE(scenario.StepUntil(game::RacePhase::Racing, kFrame, 10 * kFramesPerSecond));
    StepFrames(kFramesPerSecond);
    Audit("the race's HUD");
    // A run in full swing: a near miss pops up its points, and a combo, high speed and driving against
    // the traffic have slid their badges in (where the HUD moves them while their runs last).
    game::TZ_PlayerHandler& player = *session.player;
    platform::FindObjectOfType<game::TZ_UIDynamicScoreDisplayer>()->DisplayScore(150, 75.0f);
    StepFrames(1);
    game::TZ_UIGameplayPanel& hud = *platform::FindObjectOfType<game::TZ_UIGameplayPanel>();
    hud.comboMImage->GetComponent<platform::RectTransform>()->SetAnchoredPosition(hud.comboDefPos);
    hud.highSpeedImage->GetComponent<platform::RectTransform>()->SetAnchoredPosition(hud.highSpeedDefPos);
    hud.oppositeDirectionImage->GetComponent<platform::RectTransform>()->SetAnchoredPosition(
        hud.oppositeDirectionDefPos);
    hud.combo->SetText("4");
    hud.highSpeed->SetText("3.5");
    hud.oppositeDirection->SetText("2.0");
    Audit("the race's HUD with every badge");

    Press("TZ_RaceMenus/PauseButton");
    Audit("the pause menu");
    Press("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/OptionsButton");
    Audit("the race's options");
    Press("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/OptionsMenu/OptionsBack");
    Press("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/ResumeButton");

    session.CrashedPlayer(player, {4500, 360, 710, 607});
    StepFrames(1);
    Audit("the crash screen");
    StepFrames(2 * kFramesPerSecond);
    Audit("the crash screen over the results that came up behind it");
    Press("TZ_CrashedUI(Clone)/ContinueButton", kFramesPerSecond * 3 / 2);  // the lines slide in one by one
    ASSERT_TRUE(Shown("TZ_RaceMenus/TZ_UIGameOverPanel/Content/NEW3XOFFER"));
    Audit("the results' 3x offer");
    StepFrames(kFramesPerSecond);  // the finish: the end menu comes up beside the results
    ASSERT_TRUE(Shown("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons"));
    Audit("the results' 3x offer beside the end menu");
    Press("TZ_RaceMenus/TZ_UIGameOverPanel/Content/NEW3XOFFER/SkipBtn", 4 * kFramesPerSecond);
    ASSERT_TRUE(Shown("TZ_RaceMenus/TZ_UIGameOverPanel/Content/NEWRESULTS"));
    Audit("the final results beside the end menu");
}

TEST_P(ScreenLayoutTest, TheHudOfTheTimeAttackAndTheBomb) {
    for (const int mode : {static_cast<int>(game::Mode::TimeAttack), static_cast<int>(game::Mode::Bomb)}) {
        engine.Preferences().SetInt("SelectedModeIndex", mode);
        LoadRace(kNightRaceScene);
        ASSERT_TRUE(scenario.StepUntil(game::RacePhase::Racing, kFrame, 10 * kFramesPerSecond));
        StepFrames(kFramesPerSecond);
        Audit("the HUD of mode " + std::to_string(mode));
    }
}

// The notice before an interstitial, over the garage and over the race, as a scene button's ad asks
// for it.
TEST_P(ScreenLayoutTest, TheAdBreakNoticeOverTheGarageAndTheRace) {
    for (const char* scene : {kMainMenuScene, kDayRaceScene}) {
        SCOPED_TRACE(scene);
        Open(scene);
        StepFrames(kFramesPerSecond);
        LoadInterstitial();
        platform::FindObjectOfType<game::InterstitialController>()->Button_ShowInterstitialAdWithCallback(
            "CarSelection");
        StepFrames(1);
        ASSERT_TRUE(Shown("AdBreakPopup(Clone)/AdBreak"));
        Audit(std::string("the ad-break notice in ") + scene);
        InterstitialDisplayed("CarSelection");
        InterstitialClosed("CarSelection");
        StepFrames(1);
    }
}

// The check on a real screen: a button laid over the car selection's play button, as the test-drive
// buttons once lay over the category list, is named with the button it covers.
TEST_P(ScreenLayoutTest, TheCheckFindsAButtonLaidOverTheGarage) {
    OpenMainMenu();
    Press("TZ_MainMenuCanvas/DailyReward/Popup/Window/ClaimButton", 2);
    GameObject& canvas = *GameObject::Find("TZ_MainMenuCanvas");
    ui::MakeButton(canvas, "Intruder", "TEST DRIVE", {100.0f, -430.0f}, {360.0f, 80.0f}, ui::kAccent);
    const std::vector<platform::LayoutFault> faults =
        platform::LayoutAudit(platform::Font::Bundled()).Check();
    const auto names = [](const platform::LayoutFault& fault, const char* a, const char* b) {
        return fault.kind == platform::LayoutFault::Kind::Overlap &&
               fault.message.find(a) != std::string::npos && fault.message.find(b) != std::string::npos;
    };
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const platform::LayoutFault& fault) {
        return names(fault, "'TZ_MainMenuCanvas/CarSelection/Play'", "'TZ_MainMenuCanvas/Intruder'");
    }));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreenLayoutTest, test_support::PhoneSizes(), test_support::SizeName);
INSTANTIATE_TEST_SUITE_P(OtherScreenShapes, ScreenLayoutTest, test_support::OtherScreenShapes(),
                         test_support::SizeName);

}  // namespace
}  // namespace scenes
