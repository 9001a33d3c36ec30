/*
 * Runs the main menu's interstitial flow from the stored request to the restored menu and checks
 * that it ends whatever the SDK answers. ScheduleOnNextMainMenu stores the request and the
 * controller uses it up as it opens, so the request and a loaded ad must both be there before the
 * controller is added. The flow then keeps an internal-ad mark in the preferences, under a key it
 * shares with AppOpenReturnAdsManager, until it ends or is destroyed. Tests step to the show,
 * report an outcome or let a wait run out, and check what is left.
 */
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/MainMenuReturnInterController.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"

#include "SafeFlowTestSupport.h"

namespace game {
namespace testing {
namespace {

using platform::ApplicationPresence;

class MainMenuReturnInterControllerTest : public SafeFlowTest {
  protected:
    static constexpr const char* kPending = MainMenuReturnInterController::PP_PendingKey;
    static constexpr const char* kInternal = AppOpenReturnAdsManager::PP_InternalAdFlow;

    // The main menu opens; with `pending`, after the pause menu asked for its interstitial.
    MainMenuReturnInterController& OpenMenu(bool pending, bool withStages = false) {
        // Has to come before AddFlow, because the request is read while the menu opens.
        if (pending) MainMenuReturnInterController::ScheduleOnNextMainMenu();
        return AddFlow<MainMenuReturnInterController>(withStages, [&](MainMenuReturnInterController& flow) {
            if (withStages) flow.menuUI = *menu;
        });
    }
    // The service has its ad ready before the menu opens.
    void ReadyAd() {
        Step();
        LoadAd();
    }
    // The service's last load failed, so the next request reaches the SDK.
    void LoadFailed() { Interstitial().ReportLoadFailed({2, "no fill"}); }
    // Counted per ad object, so two readings compare only while the same object is in use.
    int Loads() { return network.CallsOf(Interstitial()).loads; }
};

TEST_F(MainMenuReturnInterControllerTest, ThePauseMenusRequestIsUsedUpAtTheOpeningWhateverFollows) {
    struct Case {
        const char* name;
        bool ready;
        bool adsRemoved;
        bool flows;
        bool loadRequested;
    };
    // The request is used up in all three cases. Only a ready ad starts the flow, a missing one is
    // asked for, and with ads removed neither happens, though an ad is ready.
    const Case cases[] = {{"ready", true, false, true, false},
                          {"not ready", false, false, false, true},
                          {"ads removed", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRemoveAds(c.adsRemoved);
        // The first case never shows its ad, so it is the failed load that leaves the service
        // without one in the second case.
        c.ready ? ReadyAd() : LoadFailed();
        const int loads = Loads();
        MainMenuReturnInterController::ScheduleOnNextMainMenu();
        EXPECT_EQ(Stored(kPending), 1);
        // Added directly and not through OpenMenu, so that the stored request can be checked
        // before the controller takes it.
        auto& flow = AddFlow<MainMenuReturnInterController>(false);
        // Cleared even when no flow starts; otherwise an old request would bring up an ad on some
        // later visit to the menu.
        EXPECT_EQ(Stored(kPending), 0);
        EXPECT_EQ(flow.FlowActive(), c.flows);
        EXPECT_EQ(Loads() > loads, c.loadRequested);
        EXPECT_EQ(Stored(kInternal), c.flows ? 1 : 0);
        platform::Destroy(flow.gameObject());
        Step();
        EXPECT_EQ(Stored(kInternal), 0) << "a flow cut off with the scene clears its mark";
    }
    // The flow that did start was destroyed long before the 12 frames it needs to reach its show.
    EXPECT_EQ(AllShows(), 0u);
}

TEST_F(MainMenuReturnInterControllerTest, WithoutARequestTheMenuOnlyAsksForAnAd) {
    LoadFailed();
    const int loads = Loads();
    auto& flow = AddFlow<MainMenuReturnInterController>(false);
    EXPECT_FALSE(flow.FlowActive());
    EXPECT_GT(Loads(), loads);
}

TEST_F(MainMenuReturnInterControllerTest,
       WithoutStagesItWaitsAnExtraBeatBeforeThePauseAndMarksTheFlowThroughout) {
    ReadyAd();
    auto& flow = OpenMenu(true);
    EXPECT_EQ(Stored(kInternal), 1);
    // 0.35 s settle (3 frames), 0.12 s in place of the screen fade (1 frame), the 1 s pause (8 frames).
    Step(11);
    // 3 + 1 + 8 = 12 frames: the 0.12 s beat fits into a single frame of 0.125 s. Eleven are one
    // too few.
    EXPECT_TRUE(Shows().empty());
    Step();
    ASSERT_EQ(Shows(), (std::vector<std::string>{"MainMenu"}));
    Displayed("MainMenu");
    Closed("MainMenu");
    // Reported before the flow ends, so that its closing request is passed on to the SDK and can
    // be counted.
    LoadFailed();
    // The close does not end the flow: the pause after the ad is still to come, and the mark has
    // to cover it.
    EXPECT_EQ(Stored(kInternal), 1);
    const int loads = Loads();
    StepUntil([&] { return !flow.FlowActive(); }, 2.0);
    EXPECT_EQ(Stored(kInternal), 0);
    EXPECT_GT(Loads(), loads) << "the next ad is requested";
}

TEST_F(MainMenuReturnInterControllerTest, AnAcceptedShowHoldsOffTheReturnAdForTwentySeconds) {
    Store(AppOpenReturnAdsManager::PP_AppStartShownOnce, 1);
    platform::GameObject::Create("Return").AddComponent<AppOpenReturnAdsManager>();
    ReadyAd();
    auto& flow = OpenMenu(true);
    StepUntil([&] { return !Shows().empty(); }, 3.0);
    Closed("MainMenu");
    // With the flow over its mark is cleared, so only the time window can hold the return ad off.
    StepUntil([&] { return !flow.FlowActive(); }, 2.0);
    LoadAd();
    const auto trip = [this] {
        engine.SetPresence(ApplicationPresence::Background);
        engine.SetPresence(ApplicationPresence::Focused, 2.0);
        StepSeconds(1.0);
    };
    trip();
    EXPECT_EQ(AllShows(), 1u) << "inside the window";
    StepSeconds(16.0);
    trip();
    // The first show was the flow's own, so the second is the return ad. It also proves that this
    // set-up does bring one up, which gives the check inside the window its meaning.
    EXPECT_EQ(AllShows(), 2u) << "the window is over";
}

// Whatever the SDK reports, in whatever order, and with a trip away in the middle: the flow ends
// once within its bound, the menu comes back, the game's time scale and audio are as they were, no ad
// stacks on another, and a report after the end changes nothing.
TEST_F(MainMenuReturnInterControllerTest, EveryOrderingOfReportsEndsTheFlowOnceWithinItsBound) {
    enum class Script {
        DisplayClose,
        ClickClose,
        CloseOnly,
        Fail,
        DisplayFailTwice,
        Never,
        DisplayNoClose,
        TripMidAd
    };
    Store(AppOpenReturnAdsManager::PP_AppStartShownOnce, 1);
    auto& returnAds = platform::GameObject::Create("Return").AddComponent<AppOpenReturnAdsManager>();
    for (Script script :
         {Script::DisplayClose, Script::ClickClose, Script::CloseOnly, Script::Fail, Script::DisplayFailTwice,
          Script::Never, Script::DisplayNoClose, Script::TripMidAd}) {
        SCOPED_TRACE(static_cast<int>(script));
        // 0.75 is neither frozen nor normal speed, so a flow that set either would be noticed at
        // the end.
        platform::Time::SetTimeScale(0.75f);
        platform::AudioListener::SetPaused(false);
        ReadyAd();
        // Shows add up over the passes, so each pass compares with its own starting count.
        const std::size_t shows = AllShows();
        auto& flow = OpenMenu(true, true);
        StepUntil([&] { return AllShows() > shows; }, 8.0);
        ASSERT_EQ(AllShows(), shows + 1);
        // The reports below mean something only while the flow waits for them, so the test stops
        // here if it does not.
        ASSERT_TRUE(flow.AwaitingInterstitialResult());
        // The post-ad pause, the fade up, the swing back and the menu's fade in.
        double bound = 2.5;
        switch (script) {
            case Script::DisplayClose:
                Displayed("MainMenu");
                Closed("MainMenu");
                break;
            case Script::ClickClose:
                Displayed("MainMenu");
                Interstitial().ReportClicked(Interstitial().Info("MainMenu"));
                Closed("MainMenu");
                // The repeated close must not end the flow a second time or disturb the stages
                // being undone.
                Closed("MainMenu");
                break;
            case Script::CloseOnly:
                Closed("MainMenu");
                break;
            case Script::Fail:
                Failed("MainMenu");
                break;
            case Script::DisplayFailTwice:
                Displayed("MainMenu");
                // A failure after the display ends the wait as a close does, and the second one
                // finds nothing left to end.
                Failed("MainMenu");
                Failed("MainMenu");
                break;
            case Script::Never:
                StepSeconds(11.5);
                EXPECT_TRUE(flow.AwaitingInterstitialResult());
                // 11.5 of the 12 s have passed, so the bound grows by what is left of the wait,
                // with some room.
                bound += 1.0;
                break;
            case Script::DisplayNoClose:
                Displayed("MainMenu");
                StepSeconds(119.5);
                // 119.5 s after the display the flow still waits: once an ad is on screen, the 12
                // s limit for its display no longer applies.
                EXPECT_TRUE(flow.AwaitingInterstitialResult());
                bound += 1.0;
                break;
            case Script::TripMidAd:
                Displayed("MainMenu");
                engine.SetPresence(ApplicationPresence::Unfocused);
                StepSeconds(2.0);
                EXPECT_FALSE(returnAds.BlackoutShown()) << "no cover over an internal ad";
                engine.SetPresence(ApplicationPresence::Background);
                engine.SetPresence(ApplicationPresence::Focused, 5.0);
                StepSeconds(2.0);
                EXPECT_EQ(AllShows(), shows + 1) << "no return ad stacks on the flow's";
                Closed("MainMenu");
                break;
        }
        // May run 1 s past the bound, so that a late end is still reached and shows up in the
        // measured time.
        const double took = StepUntil([&] { return !flow.FlowActive(); }, bound + 1.0);
        EXPECT_FALSE(flow.FlowActive());
        EXPECT_LE(took, bound);
        EXPECT_EQ(Stored(kInternal), 0);
        EXPECT_EQ(menu->alpha(), 1.0f);
        EXPECT_TRUE(menu->interactable());
        EXPECT_EQ(fade->alpha(), 0.0f);
        EXPECT_EQ(camera->orbit.yaw, 10.0f);
        EXPECT_TRUE(camera->orbit.autoOrbit);
        EXPECT_EQ(platform::Time::TimeScale(), 0.75f);
        EXPECT_FALSE(platform::AudioListener::Paused());
        EXPECT_FALSE(returnAds.BlackoutShown());
        EXPECT_FALSE(returnAds.ReturnAdPending());
        // AllShows also counts objects replaced after a time-out, so a second show on a new object
        // would not go unnoticed.
        EXPECT_EQ(AllShows(), shows + 1);
        // A late report after the end does nothing.
        Displayed("MainMenu");
        Closed("MainMenu");
        Step();
        EXPECT_FALSE(flow.FlowActive());
        EXPECT_EQ(Stored(kInternal), 0);
        platform::Destroy(flow.gameObject());
        // The stage objects go with the flow, as the next pass brings its own.
        platform::Destroy(menu->gameObject());
        platform::Destroy(fade->gameObject());
        platform::Destroy(camera->gameObject());
        Step();
    }
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning,
                     "Advora interstitial callback timed out for 'MainMenu'. Recovering the ad instance."));
}

TEST_F(MainMenuReturnInterControllerTest,
       AnAdThatNeverDisplaysIsGivenUpTwelveSecondsOfRealTimeAfterTheRequest) {
    ReadyAd();
    auto& flow = OpenMenu(true);
    StepUntil([&] { return !Shows().empty(); }, 3.0);
    platform::Time::SetTimeScale(0.0f);  // the waits on the ad run on real time
    Step(95);
    EXPECT_TRUE(flow.AwaitingInterstitialResult()) << "11.875 s";
    // 97 frames are 12.125 s, just past the limit, while 95 were just short of it.
    Step(2);
    EXPECT_FALSE(flow.AwaitingInterstitialResult());
    // Only the waits on the ad are meant to run with time stopped, so time runs again before the
    // rest of the flow is awaited.
    platform::Time::SetTimeScale(1.0f);
    StepUntil([&] { return !flow.FlowActive(); }, 2.0);
    EXPECT_FALSE(flow.FlowActive());
}

}  // namespace
}  // namespace testing
}  // namespace game
