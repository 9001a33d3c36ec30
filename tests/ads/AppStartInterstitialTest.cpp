/*
 * Checks the boot gate that may show one interstitial before the menu opens and must hand over
 * exactly once, whatever the ad does. Tests arm the gate with a minimum wait and a hard deadline,
 * step the clock, send ad reports, and count the calls that reach RecordingHandoff. The shown-once
 * setting is written after a proper close, but not after a failure or a timeout. The menu loads
 * asynchronously, so tests step a few frames before looking for it.
 */
#include "ads/AppStartInterstitial.h"
#include "game/ISceneHandoff.h"
#include "platform/engine/SceneManager.h"

#include "FlowTestSupport.h"

namespace game {
namespace testing {
namespace {

// The boot scene's hand-off as the consent step offers it: counts its calls (in the test, which
// outlives the boot scene) and opens the menu.
class RecordingHandoff : public platform::Behaviour, public ISceneHandoff {
  public:
    void LoadNextScene() override {
        // The counter must be set before the first call, which the fixture does right after adding
        // the component.
        ++*calls;
        platform::Scenes().LoadSceneAsync(1);
    }
    int* calls = nullptr;
};

class AppStartInterstitialTest : public AdFlowTest {
  protected:
    AppStartInterstitialTest() {
        // The build order matters: Boot gets index 0 and the menu index 1, the number that
        // LoadNextScene uses.
        platform::Scenes().AddToBuild("Boot", [] {});
        platform::Scenes().AddToBuild("CarMainMenu", [] { platform::GameObject::Create("MenuRoot"); });
        platform::Scenes().LoadScene(0);
        Step();
        // Keeps the service alive when the menu replaces the boot scene.
        platform::DontDestroyOnLoad(service->gameObject());
        // A scene change alone does not remove an object kept this way, so its disappearance in
        // the tests means that it was taken down explicitly.
        platform::DontDestroyOnLoad(platform::GameObject::Create(AppStartInterstitial::kLoadingScreenName));
        // Belongs to the boot scene and goes with it, so the pointer is valid only until the menu
        // has loaded.
        handoff = &platform::GameObject::Create("Consent").AddComponent<RecordingHandoff>();
        handoff->calls = &handoffs;
        gate =
            &platform::GameObject::Create("AppStartInterstitial_Auto").AddComponent<AppStartInterstitial>();
        Step();
    }

    bool MenuOpen() const { return platform::GameObject::Find("MenuRoot") != nullptr; }
    bool LoadingScreenShown() const {
        return platform::GameObject::Find(AppStartInterstitial::kLoadingScreenName) != nullptr;
    }

    int handoffs = 0;
    RecordingHandoff* handoff = nullptr;
    AppStartInterstitial* gate = nullptr;
};

TEST_F(AppStartInterstitialTest, AnAdReadyWithinTheWindowShowsAndItsCloseHandsOverOnce) {
    gate->ArmAndRun(5.0f, 8.0f);
    // 6.5 s lies past the 5 s wait but before the 8 s deadline, so the gate is still willing to
    // show an ad that becomes ready now.
    StepSeconds(6.5);
    EXPECT_EQ(AllShows(), 0u);
    LoadAd();
    Step();
    ASSERT_EQ(Shows(), (std::vector<std::string>{"AppStart"}));
    // The show alone does not hand over; the menu has to wait for the close.
    EXPECT_EQ(handoffs, 0);
    Displayed("AppStart");
    Closed("AppStart");
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(Stored(AppStartInterstitial::AppStartShownOnceKey), 1);
    Step(3);
    EXPECT_TRUE(MenuOpen());
    EXPECT_FALSE(LoadingScreenShown());
    EXPECT_EQ(platform::GameObject::Find("AppStartInterstitial_Auto"), nullptr);
    Step();  // the gate goes at the end of the next frame
    EXPECT_EQ(AppStartInterstitial::Instance(), nullptr);
}

TEST_F(AppStartInterstitialTest, AnAdTooLateIsRequestedAtTheReadyDeadlineRefusedAndTheMenuLoads) {
    gate->ArmAndRun(3.0f, 8.0f);
    // With a 3 s wait, the gate gives up on readiness between 5.875 s and 6.125 s, well before the
    // 8 s hard deadline.
    StepSeconds(5.875);
    EXPECT_EQ(handoffs, 0);
    StepSeconds(0.25);
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(AllShows(), 0u);
    LoadAd();  // at 7 s: too late
    Closed("AppStart");
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(Stored(AppStartInterstitial::AppStartShownOnceKey), 0);
}

TEST_F(AppStartInterstitialTest, ASecondArmingExtendsTheHardDeadlineButNeverShortensTheWait) {
    gate->ArmAndRun(5.0f, 8.0f);
    StepSeconds(2.0);
    gate->ArmAndRun(3.0f, 8.0f);  // allowed stays at 5 s, the hard deadline moves to 10 s
    // The clock is at 4.75 s. The first single step still falls before the 5 s mark, so the loaded
    // ad has to wait for the second.
    StepSeconds(2.75);
    LoadAd();
    Step();
    EXPECT_EQ(AllShows(), 0u);  // before the allowed moment
    Step();
    EXPECT_EQ(AllShows(), 1u);
}

TEST_F(AppStartInterstitialTest, AHardDeadlineBeforeTheAllowedMomentHandsOverWithoutTrying) {
    LoadAd();
    // The 2 s deadline comes before the 5 s wait is over, so the gate hands over at 2 s although
    // an ad is ready.
    gate->ArmAndRun(5.0f, 2.0f);
    StepSeconds(2.25);
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(AllShows(), 0u);
}

TEST_F(AppStartInterstitialTest, RemovedAdsHandOverInTheArmingStep) {
    Store("RemoveAds", 1);
    gate->ArmAndRun(5.0f, 8.0f);
    // Checked without a Step, so the hand-over must happen inside ArmAndRun itself. Arming again
    // afterwards must not repeat it.
    EXPECT_EQ(handoffs, 1);
    gate->ArmAndRun(5.0f, 8.0f);
    EXPECT_EQ(handoffs, 1);
}

TEST_F(AppStartInterstitialTest, AFailureHandsOverWithoutMarkingTheAdSeen) {
    LoadAd();
    // With no minimum wait and an ad already loaded, a single frame is enough for the show.
    gate->ArmAndRun(0.0f, 8.0f);
    Step();
    ASSERT_EQ(AllShows(), 1u);
    Failed("AppStart");
    Closed("AppStart");  // late: after the hand-over
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(Stored(AppStartInterstitial::AppStartShownOnceKey), 0);
}

TEST_F(AppStartInterstitialTest, AMissingDisplayIsGivenUpAfterTwelveSeconds) {
    LoadAd();
    gate->ArmAndRun(0.0f, 8.0f);
    Step();
    ASSERT_EQ(AllShows(), 1u);
    // 11.5 s and then 12.5 s after the show enclose the 12 s limit for a display report.
    StepSeconds(11.5);
    EXPECT_EQ(handoffs, 0);
    StepSeconds(1.0);
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(network.interstitials().size(), 2u);  // the service replaced the stuck ad
}

TEST_F(AppStartInterstitialTest, AMissingCloseIsGivenUpTwoMinutesAfterTheDisplay) {
    LoadAd();
    gate->ArmAndRun(0.0f, 8.0f);
    Step();
    Displayed("AppStart");
    // The wait for the close counts from the display report: nothing at 119.5 s, the hand-over by
    // 120.5 s.
    StepSeconds(119.5);
    EXPECT_EQ(handoffs, 0);
    StepSeconds(1.0);
    EXPECT_EQ(handoffs, 1);
    EXPECT_EQ(Stored(AppStartInterstitial::AppStartShownOnceKey), 0);
}

TEST_F(AppStartInterstitialTest, WithoutAHandOffTheGateLoadsTheMenuItself) {
    platform::Destroy(handoff->gameObject());
    // Lets the destruction take effect before the gate is armed, so that it finds no hand-off.
    Step();
    // Removed ads make the gate hand over at once, which leads straight to its own way of loading
    // the menu.
    Store("RemoveAds", 1);
    gate->ArmAndRun(5.0f, 8.0f);
    Step(3);
    EXPECT_TRUE(MenuOpen());
    EXPECT_FALSE(LoadingScreenShown());
}

}  // namespace
}  // namespace testing
}  // namespace game
