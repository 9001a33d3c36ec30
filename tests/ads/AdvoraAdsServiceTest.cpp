/*
 * Drives the ad service through a scripted network: a test plays the SDK's part by reporting
 * loads, displays, closes and failures, then checks the service's events and the calls the network
 * received. Time moves only through Step, at 0.125 s a frame, so the 5 s retry is 40 frames and
 * the 12 s display watchdog 96. Reports made on another thread reach subscribers in a later frame,
 * which is why such tests step before they count.
 */
#include "ads/AdvoraAdsService.h"
#include "ads/AppOpenReturnAdsManager.h"

#include "AdsTestSupport.h"

#include <atomic>
#include <thread>

namespace game::testing {
namespace {

using platform::AdFormat;
using platform::LogLevel;

// Counts the raises of one of the service's events.
template <typename... Args>
struct Counter {
    explicit Counter(platform::Event<Args...>& event) {
        // The handler captures this counter's address and is not removed here, so a counter must
        // stay where it was built and the event must not be raised once it is gone.
        event.Subscribe([this](Args...) { ++count; });
    }
    int count = 0;
};

using AdvoraAdsServiceTest = AdsTest;

TEST_F(AdvoraAdsServiceTest, CreationStartsAnalyticsAppliesStoredConsentAndInitialisesWithTheTrimmedKey) {
    struct Case {
        const char* what;
        std::optional<int> displayed;
        std::optional<int> consent;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"both keys at 1", 1, 1, true},
        {"consent 0", 1, 0, false},
        {"displayed missing", std::nullopt, 1, false},
        {"nothing stored", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Preferences outlast the service, so keys left by the previous case would decide this
        // one.
        platform::Engine::Current().Preferences().DeleteAll();
        if (c.displayed) platform::Preferences().SetInt("ConsentDisplayed", *c.displayed);
        if (c.consent) platform::Preferences().SetInt("AdConsent", *c.consent);
        QX_INIT& service = CreateService();
        // Consent counts as given only when both keys are 1; the opt-out flag is its opposite in
        // each case.
        EXPECT_EQ(network.gdprConsent(), c.expected) << c.what;
        EXPECT_EQ(network.ccpaOptOut(), !c.expected) << c.what;
        platform::Destroy(service.gameObject());
        // The frame completes the destruction, so the next case's service does not meet the old
        // one as the existing instance.
        Step();
    }
    EXPECT_TRUE(analytics.IsStarted());
    // One initialisation per case, each with the key that the fixture wrote with spaces and a line
    // break around it.
    EXPECT_EQ(network.initializations(), std::vector<std::string>(cases.size(), "app-key"));
    EXPECT_EQ(AdvoraAdsService::Instance(), nullptr);
}

TEST_F(AdvoraAdsServiceTest, ApplyConsentSetsBothFlagsAndStoresNothing) {
    QX_INIT& service = CreateService();
    service.ApplyConsent(true);
    EXPECT_EQ(network.gdprConsent(), true);
    EXPECT_EQ(network.ccpaOptOut(), false);
    service.ApplyConsent(false);
    EXPECT_EQ(network.gdprConsent(), false);
    EXPECT_EQ(network.ccpaOptOut(), true);
    // Applying flags and storing the answer are separate jobs; the service does the first and
    // leaves the preference alone.
    EXPECT_FALSE(platform::Preferences().HasKey("AdConsent"));
}

TEST_F(AdvoraAdsServiceTest, ABlankKeyWaitsWithAWarningAndNeverRetries) {
    QX_INIT& service = CreateService(false);
    service.QX_KEY = " \t ";
    service.InitializeSdk();
    // 200 frames are 25 s, five times the retry delay, so a scheduled retry would have shown
    // itself.
    Step(200);
    EXPECT_TRUE(network.initializations().empty());
    // One warning comes from the creation without a key, the other from the explicit call with
    // nothing but whitespace.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>(2, "Advora initialization is waiting for QX_KEY."));
    EXPECT_FALSE(service.ShowInterstitial(""));
    EXPECT_FALSE(service.ShowRewarded(""));
    EXPECT_EQ(network.interstitial(), nullptr);
}

TEST_F(AdvoraAdsServiceTest, AFailedInitialisationRetriesAfterTheDelayAndALaterSuccessSetsUpTheAds) {
    QX_INIT& service = CreateService();
    Counter failed(service.InitializationFailed);
    Counter succeeded(service.InitializationSucceeded);
    network.ReportInitializationFailed({7, "offline"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Advora initialization failed (7): offline"));
    EXPECT_EQ(failed.count, 1);
    EXPECT_FALSE(service.IsInitialized());

    // 39 frames are 4.875 s; the fortieth completes the 5 s and sends the second initialisation.
    Step(39);
    EXPECT_EQ(network.initializations().size(), 1u);
    Step(1);
    EXPECT_EQ(network.initializations().size(), 2u);

    network.ReportInitialized({});
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_EQ(succeeded.count, 1);
    // The ad objects appear with the success, and each has had one load requested by the service
    // itself.
    ASSERT_NE(network.interstitial(), nullptr);
    ASSERT_NE(network.rewarded(), nullptr);
    EXPECT_EQ(network.interstitial()->adUnitId(), "inter-unit");
    EXPECT_EQ(network.CallsOf(*network.interstitial()).loads, 1);
    EXPECT_EQ(network.CallsOf(*network.rewarded()).loads, 1);
    // 12.5 s would hold two more retry delays; the success has ended the retries.
    Step(100);
    EXPECT_EQ(network.initializations().size(), 2u);
}

TEST_F(AdvoraAdsServiceTest, ASecondInitialisationSuccessRegistersNothingTwice) {
    QX_INIT& service = ReadyService();
    Counter succeeded(service.InitializationSucceeded);
    network.ReportInitialized({});
    // The repeat from another thread needs the following Step, because its handling on the main
    // thread waits for a frame.
    std::thread([this] { network.ReportInitialized({}); }).join();
    Step();
    EXPECT_EQ(succeeded.count, 0);
    EXPECT_EQ(network.interstitials().size(), 1u);
    EXPECT_EQ(network.rewardeds().size(), 1u);
    // One subscriber shows that the repeated success did not attach the handlers to the same ad
    // again, which would double each later event.
    EXPECT_EQ(network.interstitial()->loaded.SubscriberCount(), 1u);
    EXPECT_EQ(network.CallsOf(*network.interstitial()).loads, 1);
    // A failure that arrives after the success is as late: nothing changes.
    network.ReportInitializationFailed({1, "late"});
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AdvoraAdsServiceTest, LoadFailuresRetryOncePerDelayUntilTheLoadSucceeds) {
    QX_INIT& service = ReadyService();
    platform::InterstitialAd& ad = *network.interstitial();
    Counter loaded(service.InterstitialLoaded);
    ad.ReportLoadFailed({204, "No fill"});
    ad.ReportLoadFailed({204, "No fill"});  // a second answer to the same load
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"Advora interstitial load failed (204): No fill"});
    // Two failure reports still lead to one retry: the count goes from 1 to 2 at frame 40 and not
    // to 3.
    Step(39);
    EXPECT_EQ(network.CallsOf(ad).loads, 1);
    Step(1);
    EXPECT_EQ(network.CallsOf(ad).loads, 2);

    ad.ReportLoadFailed({204, "No fill"});
    // Half of the second retry's delay passes before the manual load below, so that retry is still
    // outstanding when the load goes out.
    Step(20);
    service.LoadInterstitial();  // the retry slot is taken: this load goes out, the retry stays
    EXPECT_EQ(network.CallsOf(ad).loads, 3);
    ad.ReportLoaded(ad.Info());
    EXPECT_EQ(loaded.count, 1);
    // The outstanding retry falls due within these 100 frames, yet the count stays at 3: after a
    // successful load it has nothing to do.
    Step(100);
    EXPECT_EQ(network.CallsOf(ad).loads, 3);
    EXPECT_TRUE(service.IsInterstitialReady());
}

TEST_F(AdvoraAdsServiceTest, ShowInterstitialRefusesWhatTheGateCappingAndReadinessForbid) {
    QX_INIT& service = ReadyService();
    platform::InterstitialAd& ad = *network.interstitial();
    EXPECT_FALSE(service.ShowInterstitial("Crashed"));  // not loaded
    ad.ReportLoaded(ad.Info());
    network.SetCapped(AdFormat::Interstitial, "CarSelection");
    // The empty name is capped as well, so the later show with an empty name can succeed only if
    // capping is not asked about.
    network.SetCapped(AdFormat::Interstitial, "");
    EXPECT_FALSE(service.ShowInterstitial("CarSelection"));
    SetRemoveAds(true);
    // The ad is loaded and this placement is not capped, which leaves the RemoveAds switch as the
    // reason for the refusal.
    EXPECT_FALSE(service.ShowInterstitial("Crashed"));
    SetRemoveAds(false);
    EXPECT_TRUE(network.CallsOf(ad).shows.empty());
    EXPECT_TRUE(service.ShowInterstitial(""));  // an empty name never asks about capping
    // A show uses up the loaded ad, so readiness ends at once and the next show is refused before
    // any report arrives.
    EXPECT_FALSE(service.IsInterstitialReady());
    EXPECT_FALSE(service.ShowInterstitial("Crashed"));
    EXPECT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{""});
}

TEST_F(AdvoraAdsServiceTest, EachInterstitialNotificationHasOneEffectHoweverOftenOrLateItComes) {
    QX_INIT& service = ReadyService();
    platform::InterstitialAd& ad = *network.interstitial();
    Counter displayed(service.InterstitialDisplayed);
    Counter closed(service.InterstitialClosed);
    Counter failed(service.InterstitialDisplayFailed);
    ad.ReportLoaded(ad.Info());
    ASSERT_TRUE(service.ShowInterstitial("Crashed"));
    ad.ReportDisplayed(ad.Info("Crashed"));
    ad.ReportDisplayed(ad.Info("Crashed"));
    // The closing reports come from a second thread. After the join the count is still 0, as the
    // event waits for the main thread's next frame.
    std::thread([&] {
        ad.ReportClosed(ad.Info("Crashed"));
        ad.ReportClosed(ad.Info("Crashed"));
        ad.ReportDisplayFailed(ad.Info("Crashed"), {1, "late"});
    }).join();
    EXPECT_EQ(closed.count, 0);
    Step();
    EXPECT_EQ(displayed.count, 1);
    EXPECT_EQ(closed.count, 1);
    // The failure arrives after the close has ended the show, so it is not raised as a second
    // outcome.
    EXPECT_EQ(failed.count, 0);
    // One load came from the initialisation and one from the close; the repeated close adds none.
    EXPECT_EQ(network.CallsOf(ad).loads, 2);  // the close reloads once
}

TEST_F(AdvoraAdsServiceTest, RecoveringATimedOutInterstitialReplacesTheObjectAndSilencesTheOldOne) {
    QX_INIT& service = ReadyService();
    // With no show in progress there is nothing to recover, so the ad object stays.
    service.RecoverInterstitialAfterTimeout();
    EXPECT_EQ(network.interstitials().size(), 1u);

    platform::InterstitialAd& old = *network.interstitial();
    old.ReportLoaded(old.Info());
    ASSERT_TRUE(service.ShowInterstitial("MainMenu"));
    Counter closed(service.InterstitialClosed);
    // Now a show is in progress and has had no answer: the object is destroyed and a new one is
    // created and loaded in its place.
    service.RecoverInterstitialAfterTimeout();
    EXPECT_TRUE(old.IsDestroyed());
    ASSERT_EQ(network.interstitials().size(), 2u);
    EXPECT_EQ(network.CallsOf(*network.interstitial()).loads, 1);
    // The old object can still report, but the service no longer listens to it, so the replaced
    // show does not end a second time.
    old.ReportClosed(old.Info());
    EXPECT_EQ(closed.count, 0);
    network.interstitial()->ReportLoaded(network.interstitial()->Info());
    EXPECT_TRUE(service.ShowInterstitial("MainMenu"));
}

TEST_F(AdvoraAdsServiceTest, TheRewardCarriesTheRequestedPlacementOrElseTheAdsOwn) {
    QX_INIT& service = ReadyService();
    platform::RewardedAd& ad = *network.rewarded();
    std::vector<std::string> granted;
    service.RewardGranted.Subscribe(
        [&](const std::string& placement, const AdInfo&, const AdReward&) { granted.push_back(placement); });

    ad.ReportLoaded(ad.Info());
    // The requested name wins over the one in the ad's reports: the list gets "Game_Over" and not
    // "Other".
    ASSERT_TRUE(service.ShowRewarded("Game_Over"));
    ad.ReportDisplayed(ad.Info("Other"));
    ad.ReportRewarded(ad.Info("Other"), {"coins", 1});
    ad.ReportRewarded(ad.Info("Other"), {"coins", 1});  // twice: paid once
    ad.ReportClosed(ad.Info("Other"));

    ad.ReportLoaded(ad.Info());
    // With no name requested, the placement comes from the ad's own report, here "FromTheAd".
    ASSERT_TRUE(service.ShowRewarded(""));
    ad.ReportDisplayed(ad.Info("FromTheAd"));
    ad.ReportClosed(ad.Info("FromTheAd"));
    ad.ReportRewarded(ad.Info("FromTheAd"), {"coins", 1});  // after the close: still paid
    EXPECT_EQ(granted, (std::vector<std::string>{"Game_Over", "FromTheAd"}));
}

TEST_F(AdvoraAdsServiceTest, RewardedShowsIgnoreRemoveAdsAndRefuseCappedOrUnreadyOnes) {
    QX_INIT& service = ReadyService();
    platform::RewardedAd& ad = *network.rewarded();
    EXPECT_FALSE(service.ShowRewarded("Game_Over"));
    ad.ReportLoaded(ad.Info());
    // Capping is per placement, so "Main_Menu" is refused while "Game_Over" can still be shown
    // below.
    network.SetCapped(AdFormat::Rewarded, "Main_Menu");
    EXPECT_FALSE(service.ShowRewarded("Main_Menu"));
    SetRemoveAds(true);
    EXPECT_TRUE(service.IsRewardedReady());
    EXPECT_TRUE(service.ShowRewarded("Game_Over"));
    // Refused because the one loaded ad has gone into the show just before.
    EXPECT_FALSE(service.ShowRewarded("Game_Over"));
}

// The rewarded show is bounded like the interstitial: 12 s for the display, then 120 s for the close.
TEST_F(AdvoraAdsServiceTest, ARewardedShowThatNeverDisplaysEndsAsAFailureAfterTheDisplayWatchdog) {
    QX_INIT& service = ReadyService();
    platform::RewardedAd& old = *network.rewarded();
    Counter failed(service.RewardedDisplayFailed);
    Counter closed(service.RewardedClosed);
    old.ReportLoaded(old.Info());
    ASSERT_TRUE(service.ShowRewarded("Game_Over"));
    // 95 frames are 11.875 s; the ninety-sixth reaches the 12 s limit and ends the show as a
    // failure.
    Step(95);
    EXPECT_EQ(failed.count, 0);
    // While the first show still waits for its display, another request is refused and does not
    // restart the wait.
    EXPECT_FALSE(service.ShowRewarded("Game_Over"));
    Step(1);
    EXPECT_EQ(failed.count, 1);
    EXPECT_TRUE(old.IsDestroyed());
    ASSERT_EQ(network.rewardeds().size(), 2u);
    platform::RewardedAd& fresh = *network.rewarded();
    EXPECT_EQ(network.CallsOf(fresh).loads, 1);

    // The old object's answers come too late and reach nothing.
    int granted = 0;
    service.RewardGranted.Subscribe([&](const std::string&, const AdInfo&, const AdReward&) { ++granted; });
    old.ReportDisplayed(old.Info());
    old.ReportRewarded(old.Info(), {"coins", 1});
    old.ReportClosed(old.Info());
    // 250 s go well past both limits together, 12 s and 120 s, so a watchdog left running for the
    // old show would have fired again.
    Step(2000);
    EXPECT_EQ(failed.count, 1);
    EXPECT_EQ(closed.count, 0);
    EXPECT_EQ(granted, 0);

    // The replacement works like the first object: once loaded, it can be shown.
    fresh.ReportLoaded(fresh.Info());
    EXPECT_TRUE(service.ShowRewarded("Game_Over"));
}

TEST_F(AdvoraAdsServiceTest, ADisplayedRewardedShowThatNeverClosesEndsAsAClosedOneAfterTheCloseWatchdog) {
    QX_INIT& service = ReadyService();
    platform::RewardedAd& ad = *network.rewarded();
    Counter closed(service.RewardedClosed);
    ad.ReportLoaded(ad.Info());
    ASSERT_TRUE(service.ShowRewarded("Game_Over"));
    Step(50);  // displayed 6.25 s after the show, within the display watchdog
    ad.ReportDisplayed(ad.Info());
    // The close limit counts from the display: 120 s are 960 frames, so 959 fall just short.
    // Counted from the show, it would have run out 50 frames earlier.
    Step(959);
    EXPECT_EQ(closed.count, 0);
    Step(1);
    // The show was displayed, so running out of time raises the closed event and not the display
    // failure.
    EXPECT_EQ(closed.count, 1);
    EXPECT_TRUE(ad.IsDestroyed());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Advora rewarded ad did not close in time"));
    ad.ReportClosed(ad.Info());
    EXPECT_EQ(closed.count, 1);
}

TEST_F(AdvoraAdsServiceTest, AClosedRewardedShowStopsItsWatchdog) {
    QX_INIT& service = ReadyService();
    platform::RewardedAd& ad = *network.rewarded();
    Counter failed(service.RewardedDisplayFailed);
    ad.ReportLoaded(ad.Info());
    ASSERT_TRUE(service.ShowRewarded("Game_Over"));
    // The close comes without a display report before it, and still has to stop the display
    // watchdog that the show started.
    ad.ReportClosed(ad.Info());
    Step(2000);
    EXPECT_EQ(failed.count, 0);
    // An ordinary close keeps the ad object for the next load; only the timeouts above replace it.
    EXPECT_FALSE(ad.IsDestroyed());
    EXPECT_EQ(network.rewardeds().size(), 1u);
}

TEST_F(AdvoraAdsServiceTest, ABannerRequestedBeforeInitialisationIsCreatedAndLoadedOnSuccess) {
    QX_INIT& service = CreateService();
    // The request is remembered: no banner object exists until the initialisation succeeds, and
    // then it is created and loaded without another call.
    service.LoadAndShowTopBanner();
    EXPECT_EQ(network.banner(), nullptr);
    network.ReportInitialized({});
    ASSERT_NE(network.banner(), nullptr);
    const platform::BannerConfiguration& configuration = network.banner()->configuration();
    // The fixture's unit id has a leading space, which is trimmed as the key is.
    EXPECT_EQ(network.banner()->adUnitId(), "banner-unit");
    EXPECT_EQ(configuration.size, platform::BannerSize::Adaptive);
    EXPECT_EQ(configuration.adaptiveWidth, -1.0f);
    EXPECT_EQ(configuration.position, platform::BannerPosition::TopCenter);
    EXPECT_TRUE(configuration.displayOnLoad);
    EXPECT_TRUE(configuration.respectSafeArea);
    EXPECT_EQ(network.CallsOf(*network.banner()).loads, 1);
}

TEST_F(AdvoraAdsServiceTest, ABannerHiddenWhileLoadingIsHiddenOnLoadAndAFailureThenSchedulesNoRetry) {
    QX_INIT& service = ReadyService();
    Counter loaded(service.BannerLoaded);
    service.LoadAndShowTopBanner();
    platform::BannerAd& banner = *network.banner();
    service.HideBanner();
    banner.ReportLoaded(banner.Info());
    // A banner that is no longer wanted does not count as loaded for subscribers.
    EXPECT_EQ(loaded.count, 0);
    // One hide comes from the call itself and one from the load that finished afterwards, which
    // would otherwise bring the banner up.
    EXPECT_EQ(network.CallsOf(banner).hides, 2);

    service.LoadAndShowTopBanner();
    service.HideBanner();
    banner.ReportLoadFailed({204, "No fill"});
    Step(200);
    // The two loads are the two requests; 25 s after the failure no retry has followed, because
    // the banner was hidden by then.
    EXPECT_EQ(network.CallsOf(banner).loads, 2);
}

TEST_F(AdvoraAdsServiceTest, RemoveAdsSetDuringTheRunRemovesTheBannerInTheNextFrameAndStopsInterstitials) {
    QX_INIT& service = ReadyService();
    service.LoadAndShowTopBanner();
    platform::BannerAd& banner = *network.banner();
    banner.ReportLoaded(banner.Info());
    network.interstitial()->ReportLoaded(network.interstitial()->Info());
    Step();
    SetRemoveAds(true);
    // Writing the preference does nothing by itself; the service notices the change in its next
    // frame.
    EXPECT_FALSE(banner.IsDestroyed());
    Step();
    EXPECT_TRUE(banner.IsDestroyed());
    // The interstitial was reported loaded above, so the refusal comes from RemoveAds and not from
    // readiness.
    EXPECT_FALSE(service.ShowInterstitial("Crashed"));
    service.LoadAndShowTopBanner();
    service.ShowBanner();
    // Neither call creates a second banner once ads are removed.
    EXPECT_EQ(network.banners().size(), 1u);
    network.rewarded()->ReportLoaded(network.rewarded()->Info());
    EXPECT_TRUE(service.ShowRewarded("Game_Over"));
}

TEST_F(AdvoraAdsServiceTest, ImpressionsFromEightThreadsAreRaisedOnTheMainThreadExactlyOnceEachInOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 1000;
    QX_INIT& service = ReadyService();
    service.LoadAndShowTopBanner();
    platform::FullscreenAd* sources[] = {network.interstitial(), network.rewarded()};
    platform::BannerAd* banner = network.banner();
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    const std::thread::id main = std::this_thread::get_id();
    // Each impression carries its thread number as the network and its running index as the
    // placement, so the lists show a lost, repeated or reordered one.
    service.ImpressionDataReady.Subscribe([&](const ImpressionData& impression) {
        offMain |= std::this_thread::get_id() != main;
        seen.at(std::stoul(*impression.adNetwork)).push_back(std::stoi(*impression.placement));
    });
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < kPerThread; ++index) {
                ImpressionData impression;
                impression.adNetwork = std::to_string(thread);
                impression.placement = std::to_string(index);
                // Threads 2 and 5 report through the banner; 0, 3 and 6 use the interstitial and
                // 1, 4 and 7 the rewarded ad.
                if (thread % 3 == 2) {
                    banner->ReportImpression(impression);
                } else {
                    sources[thread % 3]->ReportImpression(impression);
                }
            }
            // Counted so that the main thread can keep stepping while the others still report,
            // which mixes delivery with new arrivals.
            ++finished;
        });
    }
    while (finished.load() < kThreads) Step();
    for (std::thread& thread : threads) thread.join();
    // Delivers what arrived after the last frame of the loop above.
    Step();
    std::vector<int> expected(kPerThread);
    for (int index = 0; index < kPerThread; ++index) expected[index] = index;
    // Order is checked within each thread; between threads it is left open.
    for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(seen[thread], expected) << thread;
    EXPECT_FALSE(offMain);
}

TEST_F(AdvoraAdsServiceTest, AnImpressionWithoutSubscribersIsDroppedInTheNextFrame) {
    QX_INIT& service = ReadyService();
    ImpressionData impression;
    impression.placement = "dropped";
    network.interstitial()->ReportImpression(impression);
    // This frame handles the impression while nobody listens. It is not kept, so the subscriber
    // added next sees only "a", "b" and "c".
    Step();
    std::vector<std::string> seen;
    service.ImpressionDataReady.Subscribe(
        [&](const ImpressionData& data) { seen.push_back(*data.placement); });
    for (const char* name : {"a", "b", "c"}) {
        impression.placement = name;
        network.rewarded()->ReportImpression(impression);
    }
    // Even reports made on the main thread wait for the frame and are not raised inside the call.
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AdvoraAdsServiceTest, ASecondServiceDestroysItsOwnObjectAndLeavesTheFirstUntouched) {
    QX_INIT& first = ReadyService();
    QX_INIT& second = CreateService(true, "Ads 2");
    // The frame completes the destruction that the second service asked for when it woke.
    Step();
    EXPECT_EQ(AdvoraAdsService::Instance(), &first);
    EXPECT_EQ(platform::GameObject::Find("Ads 2"), nullptr);
    EXPECT_EQ(network.initializations().size(), 1u);
    // A single subscriber means that the second service left no handler behind; one initialisation
    // means that it did not start the SDK again.
    EXPECT_EQ(network.initializationSucceeded.SubscriberCount(), 1u);
    EXPECT_EQ(network.interstitials().size(), 1u);
    EXPECT_FALSE(network.interstitial()->IsDestroyed());
    static_cast<void>(second);
}

TEST_F(AdvoraAdsServiceTest, DestroyingTheServiceReleasesEverySubscriptionAndObject) {
    QX_INIT& service = ReadyService();
    service.LoadAndShowTopBanner();
    platform::Destroy(service.gameObject());
    Step();
    EXPECT_EQ(AdvoraAdsService::Instance(), nullptr);
    EXPECT_EQ(network.initializationSucceeded.SubscriberCount(), 0u);
    EXPECT_EQ(network.initializationFailed.SubscriberCount(), 0u);
    // The network still holds the ad objects, so they can be examined after the service is gone.
    // The casts give the list one element type.
    for (const auto* ad : {static_cast<platform::AdObject*>(network.interstitial()),
                           static_cast<platform::AdObject*>(network.rewarded()),
                           static_cast<platform::AdObject*>(network.banner())}) {
        EXPECT_TRUE(ad->IsDestroyed());
        EXPECT_FALSE(ad->impressionDataReady.HasSubscribers());
        EXPECT_EQ(ad->loaded.SubscriberCount(), 0u);
    }
}

TEST_F(AdvoraAdsServiceTest, ItsStartHoldsOffTheReturnAdForThirtySecondsWhenTheManagerIsThere) {
    platform::Preferences().SetInt(AppOpenReturnAdsManager::PP_AppStartShownOnce, 1);
    // Created before the service, so the manager is there to be held off when the service starts.
    auto& manager = platform::GameObject::Create("Return").AddComponent<AppOpenReturnAdsManager>();
    ReadyService();
    Step();
    platform::InterstitialAd& ad = *network.interstitial();
    ad.ReportLoaded(ad.Info());
    const auto trip = [this] {
        engine.SetPresence(platform::ApplicationPresence::Background);
        // A trip is two seconds in the background followed by 8 frames, one second, in which a
        // return ad can appear.
        engine.SetPresence(platform::ApplicationPresence::Focused, 2.0);
        Step(8);
    };
    // 26 s of frames put the end of the first trip near 29 s, inside the thirty seconds, and the
    // end of the second near 32 s, outside them.
    Step(8 * 26);
    trip();  // back at 29 s
    EXPECT_TRUE(network.CallsOf(ad).shows.empty());
    // A return within the hold-off is dropped and not saved up, so the show after the second trip
    // belongs to that trip alone.
    EXPECT_FALSE(manager.ReturnAdPending());
    trip();  // back at 32 s
    EXPECT_EQ(network.CallsOf(ad).shows, (std::vector<std::string>{"AppStart"}));
}

}  // namespace
}  // namespace game::testing
