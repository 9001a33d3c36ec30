/*
 * Checks when the app-start interstitial shows: on request, if an ad is ready in time, and on
 * later returns to the game once a first show has happened. Tests load ads, call
 * TryShowAppStartInterstitial or Return, and count the shows.
 */
#include "ads/AppStartInterstitialManager.h"
#include "platform/engine/Engine.h"

#include "FlowTestSupport.h"

namespace game {
namespace testing {
namespace {

class AppStartInterstitialManagerTest : public AdFlowTest {
  protected:
    AppStartInterstitialManagerTest() {
        manager =
            &platform::GameObject::Create("AppStartManager").AddComponent<AppStartInterstitialManager>();
        Step();
    }
    void Return() {
        engine.SetPresence(platform::ApplicationPresence::Background);
        engine.SetPresence(platform::ApplicationPresence::Focused, 3.0);
    }

    AppStartInterstitialManager* manager = nullptr;
};

TEST_F(AppStartInterstitialManagerTest, ReturnsShowNothingBeforeTheFirstShow) {
    // An ad is ready, so its absence after the return comes from the missing first show and not
    // from an empty slot.
    LoadAd();
    Return();
    EXPECT_EQ(AllShows(), 0u);
}

TEST_F(AppStartInterstitialManagerTest, TheRequestWaitsFiveSecondsOfGameTimeForAReadyAd) {
    manager->TryShowAppStartInterstitial();
    StepSeconds(4.5);
    // Loaded about 4.5 s into the 5 s wait, so the pending request picks it up in the next frame.
    LoadAd();
    Step();
    EXPECT_EQ(Shows(), (std::vector<std::string>{"AppStart"}));
    EXPECT_TRUE(manager->IsAdShowing());
    Closed("Crashed");  // another placement's close
    EXPECT_TRUE(manager->IsAdShowing());
}

TEST_F(AppStartInterstitialManagerTest, NoAdWithinFiveSecondsShowsNothing) {
    manager->TryShowAppStartInterstitial();
    StepSeconds(5.5);
    // At 5.5 s the request has lapsed, and an ad that loads now must not revive it.
    LoadAd();
    StepSeconds(1.0);
    EXPECT_EQ(AllShows(), 0u);
}

TEST_F(AppStartInterstitialManagerTest, AfterTheFirstShowEachReturnShowsUnlessTheOneShotFlagIsSet) {
    LoadAd();
    manager->TryShowAppStartInterstitial();
    Closed("AppStart");
    EXPECT_FALSE(manager->IsAdShowing());
    LoadAd();
    Store("SuppressAppResumeAd", 1);
    Return();
    EXPECT_EQ(AllShows(), 1u);
    EXPECT_EQ(Stored("SuppressAppResumeAd"), 0);
    // The flag stopped one return and was cleared by it, so this one shows the ad that is still
    // loaded.
    Return();
    EXPECT_EQ(AllShows(), 2u);
    Return();  // one at a time
    EXPECT_EQ(AllShows(), 2u);
}

}  // namespace
}  // namespace testing
}  // namespace game
