/*
 * Checks when the interstitial controller shows an ad, when it runs the caller's completion and
 * what it leaves behind when a show ends. A show with a callback completes at the display, while a
 * direct show completes inside the call and lets a frozen game run only while the ad is on the
 * screen. Refused shows run the completion as well, so the caller can go on. The fixture starts
 * the controller with one ad loaded; tests report the SDK's events by hand and load again before a
 * further show.
 */
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/InterstitialController.h"
#include "game/ICrashInterstitial.h"
#include "game/Seam.h"
#include "platform/audio/AudioListener.h"

#include "FlowTestSupport.h"

namespace game {
namespace testing {
namespace {

class InterstitialControllerTest : public AdFlowTest {
  protected:
    InterstitialControllerTest() {
        controller = &platform::GameObject::Create("Interstitials").AddComponent<InterstitialController>();
        Step();  // Start: binds and asks for an ad
        LoadAd();
    }

    // Owned by its game object. The restart test points it at a new controller after destroying
    // the first.
    InterstitialController* controller = nullptr;
};

// The first show falls on click 21 and the next on 21 + 6 = 27, so clicks 22 to 26 show nothing.
TEST_F(InterstitialControllerTest, ArrowClicksShowFromTheTwentyFirstEverySixthAndCountAcrossRestarts) {
    for (int click = 1; click <= 20; ++click) controller->ArrowClicked();
    EXPECT_TRUE(Shows().empty());
    controller->ArrowClicked();
    ASSERT_EQ(Shows(), (std::vector<std::string>{"CarSelection"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "21 CarSelection TryShow"));
    Closed("CarSelection");
    LoadAd();

    // A new scene's controller goes on from the stored count.
    platform::Destroy(controller->gameObject());
    controller = &platform::GameObject::Create("Next").AddComponent<InterstitialController>();
    // Gives the new controller its Start before it is clicked.
    Step();
    for (int click = 22; click <= 26; ++click) controller->ArrowClicked();
    EXPECT_EQ(Shows().size(), 1u);
    controller->ArrowClicked();
    EXPECT_EQ(Shows().size(), 2u);
    EXPECT_EQ(Stored(InterstitialController::ArrowClicksKey), 27);
}

TEST_F(InterstitialControllerTest, ArrowClicksAreStoredWhileAdsAreRemoved) {
    Store("RemoveAds", 1);
    // Goes up to the first click that is due a show. The count and the log line belong to the
    // attempt, so both appear although removed ads stop the show itself.
    for (int click = 1; click <= 21; ++click) controller->ArrowClicked();
    EXPECT_TRUE(Shows().empty());
    EXPECT_EQ(Stored(InterstitialController::ArrowClicksKey), 21);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "21 CarSelection TryShow"));
}

TEST_F(InterstitialControllerTest, PlacementSwitchZeroRefusesWithoutALoadAndOtherValuesAllow) {
    struct Case {
        const char* placement;
        std::optional<int> stored;
        bool shows;
    };
    // Only a stored 0 switches a placement off. A missing key, 2 and -1 let the show through, and
    // so does an empty placement name.
    const Case cases[] = {{"Garage", 0, false},
                          {"Garage", std::nullopt, true},
                          {"Garage", 2, true},
                          {"Garage", -1, true},
                          {"", std::nullopt, true}};
    for (const Case& c : cases) {
        // Clears the value of the previous case, so that a case without a stored value really runs
        // with the key missing.
        platform::Preferences().DeleteKey("Garage");
        if (c.stored) Store(c.placement, *c.stored);
        const std::size_t showsBefore = Shows().size();
        const int loadsBefore = network.CallsOf(Interstitial()).loads;
        controller->ShowInterstitialAd(c.placement);
        EXPECT_EQ(Shows().size() - showsBefore, c.shows ? 1u : 0u) << c.placement;
        if (!c.shows) {
            // A placement that is switched off must not cost an ad request either.
            EXPECT_EQ(network.CallsOf(Interstitial()).loads, loadsBefore);
        }
        if (c.shows) {
            // The mark is set as soon as the show is asked for, before any display report, and the
            // close takes it away again.
            EXPECT_EQ(Stored(InterstitialController::PP_InternalAdFlow), 1);
            Closed(c.placement);
            EXPECT_EQ(Stored(InterstitialController::PP_InternalAdFlow), 0);
            LoadAd();
        }
    }
}

TEST_F(InterstitialControllerTest, AnAdThatIsNotReadyIsRefusedAndRequested) {
    controller->ShowInterstitialAd("Garage");
    Closed("Garage");  // used up; the reload is pending
    const int loads = network.CallsOf(Interstitial()).loads;
    int completions = 0;
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    // The refusal completes the caller within the call. The one show counted below is the earlier
    // one that used up the ad.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Shows().size(), 1u);
    EXPECT_GE(network.CallsOf(Interstitial()).loads, loads);
}

TEST_F(InterstitialControllerTest, CallbackRunsOnceAtDisplayAndNotAgainAtClose) {
    int completions = 0;
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    Displayed("Garage");
    // The completion belongs to the display, so the caller goes on while the ad is still open;
    // neither of the two closes may run it again.
    EXPECT_EQ(completions, 1);
    Closed("Garage");
    Closed("Garage");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->IsAdShowing());
}

TEST_F(InterstitialControllerTest, CallbackRunsAtOnceWhenAdsAreRemovedOrAShowIsPending) {
    int completions = 0;
    Store("RemoveAds", 1);
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    Store("RemoveAds", 0);
    // Left without a display or a close, so this show is still pending when the next one is asked
    // for. That one is refused, and its completion runs at once.
    controller->ShowInterstitialAd("Garage");
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Shows().size(), 1u);
}

TEST_F(InterstitialControllerTest, EventsOfAnotherPlacementChangeNothing) {
    int completions = 0;
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    // Other flows use the same interstitial object, so the controller has to tell its own reports
    // by placement name. Here the completion stays unrun and the show stays pending.
    Displayed("AppStart");
    Closed("AppStart");
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(controller->IsAdShowing());
    StepSeconds(12.5);  // no display of its own: given up, the completion runs
    EXPECT_FALSE(controller->IsAdShowing());
    EXPECT_EQ(completions, 1);

    LoadAd();
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    ASSERT_TRUE(controller->IsAdShowing());
    Closed("");  // a close without a placement name belongs to any show
    EXPECT_FALSE(controller->IsAdShowing());
    // No display was reported for this show, so the close itself has to run the completion: 1 from
    // the time-out plus 1 here.
    EXPECT_EQ(completions, 2);
}

TEST_F(InterstitialControllerTest, DirectShowLetsTheFrozenGameRunWhileItsAdIsOnTheScreenAndFreezesItAgainAfter) {
    enum class End { Close, Failure, DisplayTimeout, CloseTimeout };
    // Each turn starts frozen and muted and ends the show in a different way; the state afterwards
    // must be the same for all four.
    for (End end : {End::Close, End::Failure, End::DisplayTimeout, End::CloseTimeout}) {
        platform::Time::SetTimeScale(0.0f);
        platform::AudioListener::SetPaused(true);
        int completions = 0;
        EXPECT_TRUE(controller->TryShowInterstitialAdDirect("Crashed", [&] { ++completions; }));
        EXPECT_EQ(completions, 1);  // before the display
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f) << "nothing on the screen yet";
        EXPECT_TRUE(platform::AudioListener::Paused());
        // Unlike ShowInterstitialAd, a direct show does not set the internal mark when it is asked
        // for.
        EXPECT_EQ(Stored(InterstitialController::PP_InternalAdFlow), 0);
        // Used only by the endings where the ad reaches the screen. In the other two the game has
        // to stay frozen throughout.
        const auto displayed = [this] {
            Displayed("Crashed");
            EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "the ad on the screen lets the game run";
            EXPECT_FALSE(platform::AudioListener::Paused());
        };
        switch (end) {
            case End::Close:
                displayed();
                Closed("Crashed");
                break;
            case End::Failure:
                Failed("Crashed");
                break;
            case End::DisplayTimeout:
                StepSeconds(12.5);
                break;
            case End::CloseTimeout:
                displayed();
                // Brackets the close time-out: still showing 119 s after the display, given up by
                // 119 + 1.5 = 120.5 s.
                StepSeconds(119.0);
                EXPECT_TRUE(controller->IsAdShowing());
                StepSeconds(1.5);
                break;
        }
        EXPECT_FALSE(controller->IsAdShowing());
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(platform::AudioListener::Paused());
        // Still the one run from inside the call; the end of the show adds none.
        EXPECT_EQ(completions, 1);
        // A late report after the end changes nothing.
        Closed("Crashed");
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
        LoadAd();
    }
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning,
                     "Advora interstitial callback timed out for 'Crashed'. Recovering the ad instance."));
}

TEST_F(InterstitialControllerTest, RefusedDirectShowRestoresTheStateBeforeTheCall) {
    controller->ShowInterstitialAd("Garage");
    Closed("Garage");  // the ad is used up, so the service refuses the next show
    // Half speed is neither frozen nor normal, so putting back a fixed 0 or 1 would be noticed.
    platform::Time::SetTimeScale(0.5f);
    platform::AudioListener::SetPaused(true);
    int completions = 0;
    EXPECT_FALSE(controller->TryShowInterstitialAdDirect("Crashed", [&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(platform::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(platform::AudioListener::Paused());
}

TEST_F(InterstitialControllerTest, TheCrashScreenFindsItThroughItsSeam) {
    ICrashInterstitial* seam = FindSeam<ICrashInterstitial>();
    ASSERT_EQ(seam, static_cast<ICrashInterstitial*>(controller));
    bool completed = false;
    // The completion runs during the call, with no display reported, so the crash screen does not
    // wait for the SDK.
    seam->ShowInterstitialAdDirect("Crashed", [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(Shows(), (std::vector<std::string>{"Crashed"}));
}

TEST_F(InterstitialControllerTest, ShowsHoldOffReturnAdsThroughTheManager) {
    auto& manager = platform::GameObject::Create("Return").AddComponent<AppOpenReturnAdsManager>();
    // The manager must be running before the show below, because that show is what opens its
    // window.
    Step();
    controller->ShowInterstitialAd("Garage");
    // The 60 s window: a trip away now shows no return ad.
    Store("AppStart_ShownOnce", 1);
    Closed("Garage");
    // Makes an ad available again, so that only the window can be what stops the return ad. The 5
    // s trip and the 2 s after it stay far inside the 60 s.
    LoadAd();
    engine.SetPresence(platform::ApplicationPresence::Background);
    engine.SetPresence(platform::ApplicationPresence::Focused, 5.0);
    StepSeconds(2.0);
    EXPECT_EQ(Shows().size(), 1u);
    EXPECT_FALSE(manager.ReturnAdPending());
}

TEST_F(InterstitialControllerTest, ATripAwayDuringTheCrashAdStacksNoReturnAdAndTheGameEndsFrozen) {
    auto& manager = platform::GameObject::Create("Return").AddComponent<AppOpenReturnAdsManager>();
    Store("AppStart_ShownOnce", 1);
    Step();
    platform::Time::SetTimeScale(0.0f);
    platform::AudioListener::SetPaused(true);
    // A direct show may be asked for without a completion.
    controller->ShowInterstitialAdDirect("Crashed", nullptr);
    Displayed("Crashed");
    engine.SetPresence(platform::ApplicationPresence::Unfocused);
    StepSeconds(2.0);
    engine.SetPresence(platform::ApplicationPresence::Focused);
    StepSeconds(2.0);
    // The one show is the crash ad itself.
    EXPECT_EQ(AllShows(), 1u);
    EXPECT_FALSE(manager.BlackoutShown());
    EXPECT_FALSE(manager.ReturnAdPending());
    // The state saved at the display has to survive the trip, so the close brings back the frozen,
    // muted game and not the running one seen during the ad.
    Closed("Crashed");
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(platform::AudioListener::Paused());
}

TEST_F(InterstitialControllerTest, DestroyedDuringAShowClearsTheInternalAdMark) {
    int completions = 0;
    controller->ShowInterstitialAdWithCallback("Garage", [&] { ++completions; });
    ASSERT_EQ(Stored(InterstitialController::PP_InternalAdFlow), 1);
    platform::Destroy(controller->gameObject());
    Step();
    // The mark is kept in the preferences and would outlive the controller, so destruction has to
    // clear it when no close can.
    EXPECT_EQ(Stored(InterstitialController::PP_InternalAdFlow), 0);
    Closed("Garage");  // reaches no one
    // The pending completion is dropped with the controller: neither the destruction nor the late
    // close runs it.
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace testing
}  // namespace game
