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

enum class Request { Initialization, Interstitial, Rewarded, TopBanner };

struct UnansweredCase {
    const char* name;
    Request request;
    const char* failure;  // the log line of the failed request
};

class UnansweredRequestTest : public AdSceneTest, public ::testing::WithParamInterface<UnansweredCase> {
  protected:
    // How often the game has made the request so far.
    int Requests() const {
        switch (GetParam().request) {
            case Request::Initialization:
                return static_cast<int>(network.initializations().size());
            case Request::Interstitial:
                return network.CallsOf(*network.interstitial()).loads;
            case Request::Rewarded:
                return network.CallsOf(*network.rewarded()).loads;
            case Request::TopBanner:
                return TopBanner() != nullptr ? network.CallsOf(*TopBanner()).loads : 0;
        }
        return 0;
    }
};

// A request the network never answers counts as failed after 30 s of real time, and is made again the
// retry delay (5 s) later, as after a failure.
TEST_P(UnansweredRequestTest, CountsAsFailedAfterThirtySecondsAndIsMadeAgain) {
    const UnansweredCase& c = GetParam();
    engine.Scenes().LoadScene(kMainMenuScene);
    ASSERT_TRUE(StepUntil([this] { return !network.initializations().empty(); }, 1.0));
    // Loads go out as soon as the initialisation succeeds.
    if (c.request != Request::Initialization) network.ReportInitialized({});
    ASSERT_EQ(Requests(), 1);
    const double askedAt = RealTime();

    StepSeconds(askedAt + 29.75 - RealTime());
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, c.failure) ||
                 log.Contains(platform::LogLevel::Error, c.failure))
        << "still waiting for the answer";
    StepSeconds(askedAt + 30.25 - RealTime());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, c.failure) ||
                log.Contains(platform::LogLevel::Error, c.failure))
        << "no answer counts as a failure";
    StepSeconds(askedAt + 34.75 - RealTime());
    EXPECT_EQ(Requests(), 1) << "the retry waits its delay";
    StepSeconds(askedAt + 35.25 - RealTime());
    EXPECT_EQ(Requests(), 2) << "and then asks again";
}

INSTANTIATE_TEST_SUITE_P(
    EachRequest, UnansweredRequestTest,
    ::testing::Values(
        UnansweredCase{"Initialization", Request::Initialization, "Advora initialization failed (-1003)"},
        UnansweredCase{"Interstitial", Request::Interstitial, "Advora interstitial load failed (-1003)"},
        UnansweredCase{"Rewarded", Request::Rewarded, "Advora rewarded load failed (-1003)"},
        UnansweredCase{"TopBanner", Request::TopBanner, "Advora banner load failed (-1003)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace scenes::ad_testing
