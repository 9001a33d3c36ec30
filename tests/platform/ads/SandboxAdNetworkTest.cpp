/*
 * Drives the sandbox ad network through initialisation, loads, shows and banners, and compares
 * what it reports with an expected sequence. Steps moves the engine on in tenths of a second, and
 * the network answers once the delays from TestSettings have passed. Watch turns those answers
 * into journal entries on the main thread, so their order can be compared exactly. Impressions
 * take another path: the network's own thread delivers them into lists guarded by a mutex, and a
 * test waits with AwaitImpressions or FlushImpressions before reading them. Initialize has to
 * finish before a load can succeed.
 */
#include "platform/ads/SandboxAdNetwork.h"

#include "AdTestSupport.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform::testing {
namespace {

// The delays are whole tenths of a second so that they can be counted in steps: 0.5 s is 5 steps,
// 1.0 s is 10 and 3.0 s is 30. They also differ from one another, so an answer that follows the
// wrong delay shows up.
AdSettings TestSettings() {
    AdSettings settings;
    settings.appKey = "app-key";
    settings.interstitialAdUnitId = "inter";
    settings.rewardedAdUnitId = "rewarded";
    settings.bannerAdUnitId = "banner";
    settings.mrecAdUnitId = "mrec";
    settings.sandbox.initDelaySeconds = 0.5;
    settings.sandbox.loadDelaySeconds = 1.0;
    settings.sandbox.showSeconds = 3.0;
    return settings;
}

// A journal of notifications in the order they reached the main thread.
class SandboxAdNetworkTest : public ::testing::Test {
  protected:
    void Steps(int count) {
        // A tenth has no exact binary form, so ten of them may add up to just under a second. That
        // is why the tests allow 11 steps for a load of 1.0 s.
        for (int step = 0; step < count; ++step) engine.Step(0.1);
    }
    void Initialize() {
        network.Initialize("app-key");
        Steps(5);
        // The journal may hold nothing else at this point, so a test that recorded something
        // earlier must clear it first. Clearing it afterwards lets later checks list only their
        // own notifications.
        ASSERT_EQ(journal, std::vector<std::string>{"init ok"});
        journal.clear();
    }
    template <typename Ad>
    void Watch(Ad& ad) {
        ad.loaded.Subscribe([this](const AdInfo&) { journal.push_back("loaded"); });
        ad.loadFailed.Subscribe(
            [this](const AdError& error) { journal.push_back("load failed " + std::to_string(error.code)); });
        ad.displayed.Subscribe(
            [this](const AdInfo& info) { journal.push_back("displayed " + info.placement); });
        ad.displayFailed.Subscribe(
            [this](const AdInfo&, const AdError&) { journal.push_back("display failed"); });
        // This listener runs on the network's thread, so it writes to the guarded lists and stays
        // out of the journal, which has no lock.
        ad.impressionDataReady.Subscribe([this](const ImpressionData& impression) {
            const std::lock_guard lock(impressionMutex);
            impressions.push_back(impression);
            impressionThreads.push_back(std::this_thread::get_id());
        });
        // Closing is watched for full-screen ads and rewards for rewarded ads only. The choice is
        // made at compile time, so the same template also takes banners, whose type need not have
        // these events.
        if constexpr (std::is_base_of_v<FullscreenAd, Ad>) {
            ad.closed.Subscribe([this](const AdInfo&) { journal.push_back("closed"); });
        }
        if constexpr (std::is_same_v<RewardedAd, Ad>) {
            ad.rewarded.Subscribe([this](const AdInfo& info, const AdReward&) {
                journal.push_back("rewarded " + info.placement);
            });
        }
    }
    // The courier thread delivers on its own time; wait for it without timing the test.
    std::size_t AwaitImpressions(std::size_t count) {
        // Up to 20000 tries a millisecond apart allow at least 20 seconds. Giving up returns the
        // smaller count and does not fail by itself, so the caller compares the result. The caller
        // must not hold impressionMutex, which one thread cannot lock twice.
        for (int spin = 0; spin < 20000; ++spin) {
            {
                // The lock ends with this block, before the sleep; otherwise the delivering thread
                // could not add its impression in the meantime.
                const std::lock_guard lock(impressionMutex);
                if (impressions.size() >= count) return impressions.size();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::lock_guard lock(impressionMutex);
        return impressions.size();
    }

    LogCapture log;
    Engine engine{Engine::Options{}};
    SandboxAdNetwork& network = InstallAdSdk<SandboxAdNetwork>(TestSettings());
    std::vector<std::string> journal;
    // Members are destroyed in reverse order, so the mutex and both lists go before the engine. A
    // test whose watched ads display must therefore wait for their impressions before it ends.
    std::mutex impressionMutex;
    std::vector<ImpressionData> impressions;
    std::vector<std::thread::id> impressionThreads;

    // Declared after network and journal, because the initialiser uses the first and the listener
    // writes to the second.
    SubscriptionId initOk = network.initializationSucceeded.Subscribe(
        [this](const InitConfiguration&) { journal.push_back("init ok"); });
    SubscriptionId initFailed = network.initializationFailed.Subscribe(
        [this](const InitError& error) { journal.push_back("init failed " + std::to_string(error.code)); });
};

TEST_F(SandboxAdNetworkTest, InitialisationAnswersAfterItsDelayAndOnlyForTheConfiguredKey) {
    network.Initialize("app-key");
    // Four steps cover 0.4 s of the 0.5 s delay, and the fifth reaches it.
    Steps(4);
    EXPECT_TRUE(journal.empty());
    Steps(1);
    EXPECT_EQ(journal, std::vector<std::string>{"init ok"});

    journal.clear();
    network.Initialize("someone-elses-key");
    Steps(5);
    EXPECT_EQ(journal, std::vector<std::string>{"init failed 101"});
}

TEST_F(SandboxAdNetworkTest, ConfiguredAnswersFillFailOrStaySilent) {
    struct Case {
        SandboxAnswer answer;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {SandboxAnswer::Fill, {"loaded"}},
        {SandboxAnswer::Fail, {"load failed 204"}},
        {SandboxAnswer::Silent, {}},
    };
    Initialize();
    for (const Case& c : cases) {
        network.behaviour().load = c.answer;
        std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("inter");
        Watch(*ad);
        ad->Load();
        Steps(9);
        EXPECT_TRUE(journal.empty());
        // That makes 29 steps, or 2.9 s against a delay of 1.0 s, so an empty journal in the
        // silent case means no answer and not a late one.
        Steps(20);
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(ad->IsReady(), c.answer == SandboxAnswer::Fill);
        journal.clear();
    }
}

TEST_F(SandboxAdNetworkTest, LoadsFailBeforeInitialisationAndForUnknownUnits) {
    std::shared_ptr<InterstitialAd> early = network.CreateInterstitial("inter");
    Watch(*early);
    // A load before initialisation is answered with code 102, while a unit that TestSettings does
    // not name gets 103 even after it, so the two refusals can be told apart.
    early->Load();
    Steps(11);
    EXPECT_EQ(journal, std::vector<std::string>{"load failed 102"});
    journal.clear();

    Initialize();
    std::shared_ptr<InterstitialAd> stranger = network.CreateInterstitial("not-configured");
    Watch(*stranger);
    stranger->Load();
    Steps(11);
    EXPECT_EQ(journal, std::vector<std::string>{"load failed 103"});
}

TEST_F(SandboxAdNetworkTest, ARewardedShowDisplaysPaysRewardsAndClosesAfterItsTime) {
    Initialize();
    std::shared_ptr<RewardedAd> ad = network.CreateRewarded("rewarded");
    Watch(*ad);
    ad->Load();
    Steps(11);
    journal.clear();

    ad->Show("Game_Over");
    engine.Step(0.1);
    EXPECT_EQ(journal, std::vector<std::string>{"displayed Game_Over"});
    // Showing uses the ad up, so another show needs another load.
    EXPECT_FALSE(ad->IsReady());
    // 1 + 28 steps make 2.9 s, just short of the 3.0 s on screen. The two steps after that pass
    // it, and the reward must come before the close.
    Steps(28);
    EXPECT_EQ(journal.size(), 1u);
    Steps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed Game_Over", "rewarded Game_Over", "closed"}));

    // Waits before the lock is taken, since AwaitImpressions needs the same mutex for itself.
    ASSERT_EQ(AwaitImpressions(1), 1u);
    const std::lock_guard lock(impressionMutex);
    EXPECT_NE(impressionThreads[0], std::this_thread::get_id());
    // An impression without revenue counts as 0 here and so fails the check.
    EXPECT_GT(impressions[0].revenue.value_or(0.0), 0.0);
    EXPECT_EQ(impressions[0].adFormat, "REWARDED");
    EXPECT_EQ(impressions[0].placement, "Game_Over");
    EXPECT_EQ(impressions[0].adUnitId, "rewarded");
}

// A simulated run moves on far faster than the network's own thread: FlushImpressions returns only once
// every impression handed to that thread has been reported, however slowly its listeners take them.
TEST_F(SandboxAdNetworkTest, FlushImpressionsWaitsUntilEveryImpressionHandedOverIsReported) {
    Initialize();
    std::vector<std::shared_ptr<BannerAd>> banners;
    for (int banner = 0; banner < 3; ++banner) {
        banners.push_back(network.CreateBanner("banner", {}));
        Watch(*banners.back());
        // Each listener holds the network's thread for 20 ms, so reports are probably still under
        // way when the main thread reaches the flush.
        banners.back()->impressionDataReady.Subscribe(
            [](const ImpressionData&) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        banners.back()->Load();
    }
    Steps(11);  // each displays once loaded
    network.FlushImpressions();
    // Locked only after the flush, as holding the mutex during it would block the very listeners
    // it waits for.
    const std::lock_guard lock(impressionMutex);
    EXPECT_EQ(impressions.size(), 3u);
}

// As on a phone, a full-screen ad takes the screen from the game while it is up: the game is paused
// behind it and its frames pass no game time, but the ad still closes on real time.
TEST_F(SandboxAdNetworkTest, AFullScreenAdPausesTheGameFromItsDisplayToItsClose) {
    Initialize();
    for (const std::shared_ptr<FullscreenAd>& ad :
         {std::shared_ptr<FullscreenAd>(network.CreateInterstitial("inter")),
          std::shared_ptr<FullscreenAd>(network.CreateRewarded("rewarded"))}) {
        SCOPED_TRACE(ToString(ad->format()));
        ad->Load();
        Steps(11);
        ad->Show("Game_Over");
        // No step has run since Show, so the call itself must cover the game.
        EXPECT_TRUE(ad->OnScreen());
        EXPECT_TRUE(engine.Covered());
        // Taken once the game is covered: 29 more frames must leave this value as it is while the
        // ad's own 3 s run on.
        const double gameTime = engine.Clock().gameTime;
        Steps(29);
        EXPECT_TRUE(engine.Covered());
        EXPECT_EQ(engine.Clock().gameTime, gameTime);
        Steps(1);
        EXPECT_FALSE(ad->OnScreen()) << "closed after 3 s of real time";
        EXPECT_FALSE(engine.Covered());
    }

    // An ad the game gives up on leaves the screen with its object.
    std::shared_ptr<InterstitialAd> stuck = network.CreateInterstitial("inter");
    stuck->Load();
    Steps(11);
    // A show of 1000 s cannot run out within 5 steps, so only Destroy can uncover the game, and it
    // must do so without a step.
    network.behaviour().showSeconds = 1000.0;
    stuck->Show("Crashed");
    Steps(5);
    EXPECT_TRUE(engine.Covered());
    stuck->Destroy();
    EXPECT_FALSE(engine.Covered());
}

TEST_F(SandboxAdNetworkTest, AShowThatIsNotReadyOrSetToFailReportsADisplayFailure) {
    Initialize();
    std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("inter");
    Watch(*ad);
    ad->Show("Crashed");
    engine.Step(0.1);
    EXPECT_EQ(journal, std::vector<std::string>{"display failed"});

    journal.clear();
    ad->Load();
    Steps(11);
    network.behaviour().show = SandboxAnswer::Fail;
    ad->Show("Crashed");
    // 40 steps are 4 s, longer than the 3 s a show lasts, so a displayed or closed entry would
    // have turned up by now. The silent case below waits as long for the same reason.
    Steps(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "display failed"}));
    EXPECT_FALSE(engine.Covered()) << "an ad that never showed leaves the game alone";

    journal.clear();
    ad->Load();
    Steps(11);
    network.behaviour().show = SandboxAnswer::Silent;
    ad->Show("Crashed");
    Steps(40);
    EXPECT_EQ(journal, std::vector<std::string>{"loaded"});
}

// A banner displays on each load, a hidden one too, unless it is hidden as its load is reported (as the
// service hides a banner nobody wants any more); Show puts it back.
TEST_F(SandboxAdNetworkTest, ABannerDisplaysOnEachLoadUnlessHiddenAsItLoadsAndAgainWhenShown) {
    Initialize();
    std::shared_ptr<BannerAd> top = network.CreateBanner("banner", {});
    BannerConfiguration mrecConfiguration;
    mrecConfiguration.size = BannerSize::MediumRectangle;
    std::shared_ptr<BannerAd> mrec = network.CreateBanner("mrec", mrecConfiguration);
    Watch(*top);
    Watch(*mrec);
    // Hides the banner from inside its own loaded notification, before the display that would
    // follow. The listener holds a plain pointer because a shared one, stored inside the ad, would
    // keep the ad alive through itself.
    mrec->loaded.Subscribe([banner = mrec.get()](const AdInfo&) { banner->Hide(); });
    top->Load();
    mrec->Load();
    Steps(11);
    // The first two entries are top's and the last is mrec's, which was hidden in time. A banner's
    // display carries no placement, hence the blank at the end of the entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "displayed ", "loaded"}));
    EXPECT_EQ(network.BannersOnScreen(), 1);
    journal.clear();
    // The ad is already loaded, so Show displays it at once, with neither a new load nor a step.
    mrec->Show();
    EXPECT_EQ(journal, std::vector<std::string>{"displayed "});
    EXPECT_EQ(network.BannersOnScreen(), 2);

    ASSERT_EQ(AwaitImpressions(2), 2u);
    {
        const std::lock_guard lock(impressionMutex);
        // Impressions arrive in the order of display: top on its load, then mrec on its Show.
        EXPECT_EQ(impressions[0].adFormat, "BANNER");
        EXPECT_EQ(impressions[1].adFormat, "MREC");
    }
    top->Hide();
    mrec->Destroy();
    EXPECT_EQ(network.BannersOnScreen(), 0);
    journal.clear();
    // Only mrec has the listener that hides on load, so top displays again although it was hidden
    // a moment ago.
    top->Load();
    Steps(11);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "displayed "}));
    EXPECT_EQ(network.BannersOnScreen(), 1) << "the hidden banner is back on its reload";
    // Its impression comes from the network's thread; wait for it while the test's record exists.
    EXPECT_EQ(AwaitImpressions(3), 3u);
}

TEST_F(SandboxAdNetworkTest, AnAdDestroyedWhileItsAnswerIsPendingHearsNothing) {
    Initialize();
    std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("inter");
    Watch(*ad);
    ad->Load();
    // Half of the 1.0 s delay has passed, so the answer is still on its way when the ad is
    // destroyed. The test also drops its reference, so the pending answer cannot count on the ad
    // still existing; 10 more steps reach 1.5 s, well past the time it was due.
    Steps(5);
    ad->Destroy();
    ad.reset();
    Steps(10);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace platform::testing
