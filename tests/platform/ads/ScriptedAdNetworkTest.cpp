/*
 * Drives an ad network that does nothing on its own: the tests create ad objects, push reports
 * into them, and check which subscribers ran, on which thread and in which frame. Calls such as
 * Load, Show and Hide are recorded per ad object and read back through CallsOf. Most reports made
 * on a second thread wait for the next engine.Step, while impressions run their subscribers
 * straight away on the reporting thread. Tests therefore join the thread first and step the engine
 * after, which makes the order of events fixed.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include "AdTestSupport.h"

#include <atomic>
#include <thread>

namespace platform::testing {
namespace {

// Members are built top to bottom and destroyed in reverse. The log capture thus covers the
// engine's whole life, and the engine exists before the network is installed.
class ScriptedAdNetworkTest : public ::testing::Test {
  protected:
    LogCapture log;
    Engine engine{Engine::Options{}};
    // InstallAdSdk takes no engine argument, so it relies on the engine declared above. The
    // fixture holds only a reference and does not own the network.
    ScriptedAdNetwork& network = InstallAdSdk<ScriptedAdNetwork>();
};

TEST_F(ScriptedAdNetworkTest, RecordsWhatTheGameAsksAndAnswersNothingByItself) {
    network.Initialize("key");
    network.SetGdprConsent(true);
    network.SetCcpaOptOut(false);
    std::shared_ptr<InterstitialAd> interstitial = network.CreateInterstitial("inter-unit");
    std::shared_ptr<BannerAd> banner = network.CreateBanner("banner-unit", {});
    int answers = 0;
    interstitial->loaded.Subscribe([&](const AdInfo&) { ++answers; });
    interstitial->loadFailed.Subscribe([&](const AdError&) { ++answers; });
    interstitial->Load();
    interstitial->Show("Crashed");
    banner->Hide();
    // Ten frames of half a second give a late answer five seconds of engine time to show up before
    // the zero is checked.
    for (int frame = 0; frame < 10; ++frame) engine.Step(0.5);

    EXPECT_EQ(answers, 0);
    EXPECT_EQ(network.initializations(), std::vector<std::string>{"key"});
    EXPECT_EQ(network.gdprConsent(), true);
    EXPECT_EQ(network.ccpaOptOut(), false);
    EXPECT_EQ(network.interstitial(), interstitial.get());
    EXPECT_EQ(network.CallsOf(*interstitial).loads, 1);
    EXPECT_EQ(network.CallsOf(*interstitial).shows, std::vector<std::string>{"Crashed"});
    EXPECT_EQ(network.CallsOf(*banner).hides, 1);
    EXPECT_TRUE(banner->IsHidden());
    EXPECT_EQ(&AdSdk(), &network);
}

TEST_F(ScriptedAdNetworkTest, AReportOnTheMainThreadArrivesAtOnceAndFromAnotherThreadInTheNextFrame) {
    std::shared_ptr<RewardedAd> rewarded = network.CreateRewarded("unit");
    Deliveries loaded;
    Deliveries rewards;
    rewarded->loaded.Subscribe([&](const AdInfo&) { loaded.Note(); });
    rewarded->rewarded.Subscribe([&](const AdInfo&, const AdReward&) { rewards.Note(); });

    rewarded->ReportLoaded(rewarded->Info());
    EXPECT_EQ(loaded.count, 1);
    EXPECT_TRUE(rewarded->IsReady());

    // Joining before the next check means the report has certainly been made, so a count of 0
    // shows that it is waiting for a frame and not that the thread is still running.
    std::thread([&] { rewarded->ReportRewarded(rewarded->Info("Game_Over"), {"coins", 5}); }).join();
    EXPECT_EQ(rewards.count, 0);
    engine.Step(0.01);
    EXPECT_EQ(rewards.count, 1);
    EXPECT_EQ(rewards.thread, std::this_thread::get_id());
    // A second frame shows that the waiting report was taken out of the queue when it was
    // delivered, not replayed.
    engine.Step(0.01);
    EXPECT_EQ(rewards.count, 1);
}

TEST_F(ScriptedAdNetworkTest, ADestroyedObjectDeliversNothingNotEvenReportsAlreadyOnTheirWay) {
    std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("unit");
    int closed = 0;
    std::atomic<int> impressions{0};
    ad->closed.Subscribe([&](const AdInfo&) { ++closed; });
    ad->impressionDataReady.Subscribe([&](const ImpressionData&) { ++impressions; });
    // This report is queued before Destroy and its frame comes after, so delivery has to check the
    // ad's state when it runs, not only when the report is made.
    std::thread([&] { ad->ReportClosed(ad->Info()); }).join();
    ad->Destroy();
    engine.Step(0.01);
    // From here on the calls are made directly on the main thread, covering the path without a
    // queue. Load is not even recorded, so the count of loads stays 0.
    ad->ReportClosed(ad->Info());
    ad->ReportImpression({});
    ad->Load();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(impressions.load(), 0);
    EXPECT_EQ(network.CallsOf(*ad).loads, 0);
    EXPECT_FALSE(ad->IsReady());
}

TEST_F(ScriptedAdNetworkTest, ImpressionsAreRaisedOnTheReportingThread) {
    std::shared_ptr<BannerAd> banner = network.CreateBanner("unit", {});
    std::atomic<int> count{0};
    std::atomic<bool> onMain{false};
    const std::thread::id main = std::this_thread::get_id();
    banner->impressionDataReady.Subscribe([&](const ImpressionData& impression) {
        // Revenue is optional and a missing one counts as 0. The reported 0.5 is above 0, so a
        // count of 1 proves both that the handler ran and that the value came through.
        count += impression.revenue.value_or(0.0) > 0.0 ? 1 : 0;
        if (std::this_thread::get_id() == main) onMain = true;
    });
    std::thread([&] {
        ImpressionData impression;
        impression.revenue = 0.5;
        banner->ReportImpression(impression);
    }).join();
    // The engine is never stepped in this test, so the handler can only have run inside
    // ReportImpression.
    EXPECT_EQ(count.load(), 1);
    EXPECT_FALSE(onMain.load());
}

TEST_F(ScriptedAdNetworkTest, ReadinessFollowsTheReportsAndAShowUsesTheAdUp) {
    std::shared_ptr<InterstitialAd> ad = network.CreateInterstitial("unit");
    EXPECT_FALSE(ad->IsReady());
    ad->ReportLoaded(ad->Info());
    EXPECT_TRUE(ad->IsReady());
    ad->Show("");
    EXPECT_FALSE(ad->IsReady());
    // The ad is made ready again first, so that the failed load, and not the earlier Show, is what
    // clears the readiness.
    ad->ReportLoaded(ad->Info());
    ad->ReportLoadFailed({204, "No fill"});
    EXPECT_FALSE(ad->IsReady());
}

TEST_F(ScriptedAdNetworkTest, CappingIsPerFormatAndPlacement) {
    // Leaving out the last argument caps the placement; passing false lifts the cap again.
    network.SetCapped(AdFormat::Interstitial, "CarSelection");
    EXPECT_TRUE(network.IsPlacementCapped(AdFormat::Interstitial, "CarSelection"));
    EXPECT_FALSE(network.IsPlacementCapped(AdFormat::Rewarded, "CarSelection"));
    EXPECT_FALSE(network.IsPlacementCapped(AdFormat::Interstitial, "MainMenu"));
    network.SetCapped(AdFormat::Interstitial, "CarSelection", false);
    EXPECT_FALSE(network.IsPlacementCapped(AdFormat::Interstitial, "CarSelection"));
}

TEST_F(ScriptedAdNetworkTest, InitialisationReportsFromAnyThreadReachTheMainThread) {
    Deliveries succeeded;
    Deliveries failed;
    network.initializationSucceeded.Subscribe([&](const InitConfiguration&) { succeeded.Note(); });
    network.initializationFailed.Subscribe([&](const InitError&) { failed.Note(); });
    std::thread([&] {
        // Both reports are made before a single frame, which delivers both: a success does not
        // cancel the failure reported ahead of it.
        network.ReportInitializationFailed({1, "offline"});
        network.ReportInitialized({});
    }).join();
    EXPECT_EQ(succeeded.count + failed.count, 0);
    engine.Step(0.01);
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(succeeded.count, 1);
    EXPECT_EQ(succeeded.thread, std::this_thread::get_id());
}

TEST_F(ScriptedAdNetworkTest, ASecondAdSdkInOneEngineIsRefused) {
    // The fixture has already installed a network in this engine, so this call is the second one.
    EXPECT_THROW(InstallAdSdk<ScriptedAdNetwork>(), std::logic_error);
}

// Uses no fixture, because the fixture would install a network and hide the fallback. The second
// AdSdk call must return the same object, or recorded calls would be spread over several.
TEST(AdSdkTest, WithoutAnInstalledSdkAQuietScriptedOneServes) {
    Engine engine{Engine::Options{}};
    AdMediation& sdk = AdSdk();
    EXPECT_NE(dynamic_cast<ScriptedAdNetwork*>(&sdk), nullptr);
    EXPECT_EQ(&AdSdk(), &sdk);
}

}  // namespace
}  // namespace platform::testing
