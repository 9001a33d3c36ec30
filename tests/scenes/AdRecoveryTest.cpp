#include "scenes/RaceScene.h"

#include "AdSceneTest.h"

namespace scenes::ad_testing {
namespace {

class AdRecoveryTest : public AdSceneTest {
  protected:
    // The garage's staged interstitial comes with the seventh arrow press of a visit; true once its
    // show was asked of the SDK.
    bool GarageShowsItsAd() {
        for (int press = 0; press < 7; ++press) Tap("NextCar");
        return StepUntil([this] { return InterstitialShows() == std::vector<std::string>{"CarSelection"}; },
                         5.0);
    }
};

TEST_F(AdRecoveryTest, ACrashAdThatNeverReportsBackIsRecoveredWhenThePlayerLeavesTheRace) {
    Open(kDayRaceScene);
    LoadInterstitial();
    CrashThePlayer();
    Tap("ContinueButton");
    ASSERT_EQ(InterstitialShows(), std::vector<std::string>{"Crashed"});
    // The network accepted the show and reports nothing; the end menu comes 2 s later all the same.
    ASSERT_TRUE(StepUntil([] { return Shown("MainMenuButton"); }, 3.0));
    Tap("MainMenuButton");
    StepFrames(2);
    ASSERT_EQ(engine.Scenes().ActiveScene().name, kMainMenuScene);
    CloseDailyReward();

    // The cut-off show no longer holds the service: it has a new ad on its way, and the garage shows it.
    EXPECT_EQ(network.interstitials().size(), 2u) << "the cut-off ad was replaced";
    LoadInterstitial();
    EXPECT_TRUE(Service().IsInterstitialReady());
    EXPECT_TRUE(GarageShowsItsAd());
}

TEST_F(AdRecoveryTest, AGarageAdCutOffByASceneChangeIsRecoveredForTheCrashAd) {
    OpenMainMenu();
    LoadInterstitial();
    ASSERT_TRUE(GarageShowsItsAd());
    // The scene changes under the flow that waits for the ad's reports.
    engine.Scenes().LoadScene(kDayRaceScene);
    StepFrames(2);
    ASSERT_NE(scenario.session(), nullptr);

    EXPECT_EQ(network.interstitials().size(), 2u) << "the cut-off ad was replaced";
    LoadInterstitial();
    CrashThePlayer();
    Tap("ContinueButton");
    EXPECT_EQ(InterstitialShows(), std::vector<std::string>{"Crashed"});
}

}  // namespace
}  // namespace scenes::ad_testing
