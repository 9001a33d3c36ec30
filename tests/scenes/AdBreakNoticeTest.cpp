#include "ads/InterstitialController.h"
#include "ads/ReliableSpinner.h"
#include "scenes/RaceScene.h"

#include "AdSceneTest.h"

#include <stdexcept>

namespace scenes::ad_testing {
namespace {

using AdBreakNoticeTest = AdSceneTest;

game::InterstitialController& SceneInterstitials() {
    auto* controller = platform::FindObjectOfType<game::InterstitialController>();
    if (controller == nullptr) throw std::runtime_error("no interstitial controller in the scene");
    return *controller;
}

constexpr const char* kNotice = "AdBreakPopup(Clone)";

// Each scene that shows interstitials carries the ad-break notice: a popup-flow interstitial (as a
// scene button bound to the controller asks for one) puts up the notice with its turning wheel, until
// the ad displays.
TEST_F(AdBreakNoticeTest, APopupInterstitialPutsUpTheNoticeUntilTheAdDisplays) {
    for (const char* scene : {kMainMenuScene, kDayRaceScene}) {
        SCOPED_TRACE(scene);
        Open(scene);
        LoadInterstitial();
        const std::size_t shows = InterstitialShows().size();
        SceneInterstitials().Button_ShowInterstitialAdWithCallback("CarSelection");
        ASSERT_EQ(InterstitialShows().size(), shows + 1);
        ASSERT_TRUE(Shown(kNotice));
        EXPECT_TRUE(Shown("AdBreak")) << "the notice's panel";
        const platform::Transform& wheel = platform::GameObject::Find("AdBreakWheel")->transform();
        const platform::Quat before = wheel.rotation();
        StepFrames(2);
        EXPECT_NE(wheel.rotation(), before) << "the wheel turns";

        InterstitialDisplayed("CarSelection");
        StepFrames(1);
        EXPECT_FALSE(Shown(kNotice));
        InterstitialClosed("CarSelection");
        StepFrames(1);
    }
}

// The notice closes itself after 2 s of game time when the ad is slow to display.
TEST_F(AdBreakNoticeTest, TheNoticeClosesItselfAfterTwoSecondsOfGameTime) {
    OpenMainMenu();
    LoadInterstitial();
    SceneInterstitials().Button_ShowInterstitialAdWithCallback("CarSelection");
    StepSeconds(1.9);
    EXPECT_TRUE(Shown(kNotice));
    StepSeconds(0.2);
    EXPECT_FALSE(Shown(kNotice));
}

// The loading panel the garage shows while the race loads turns a spinner.
TEST_F(AdBreakNoticeTest, TheRacesLoadingPanelTurnsASpinner) {
    OpenMainMenu();
    Tap("Play");
    if (Shown("NoThanks")) Tap("NoThanks");
    Tap("Mode0");
    Tap(kDayRaceScene);
    const platform::GameObject* loading = platform::GameObject::Find("LoadingScreen");
    ASSERT_NE(loading, nullptr) << "the loading panel is up";
    const game::ReliableSpinner* spinner = loading->GetComponentInChildren<game::ReliableSpinner>();
    ASSERT_NE(spinner, nullptr);
    const float angle = spinner->angle();
    StepFrames(1);
    EXPECT_NE(spinner->angle(), angle);
}

}  // namespace
}  // namespace scenes::ad_testing
