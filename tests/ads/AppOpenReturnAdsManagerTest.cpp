/*
 * Drives the return-ad manager through simulated trips away from the game and a scripted ad SDK,
 * checking when the cover and the return ad appear, what holds them back and how they end. The
 * fixture leaves an ad loaded and the first-start gate open; a test then leaves and returns, steps
 * time and reports the SDK's events itself. A show uses up the ad, so a further show needs LoadAd
 * first. Gates are stored preferences and last from one loop turn to the next unless the test
 * resets them.
 */
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/BannerController.h"
#include "game/IReturnAdSuppression.h"
#include "game/Seam.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"

#include "FlowTestSupport.h"

namespace game {
namespace testing {
namespace {

using platform::ApplicationPresence;

class AppOpenReturnAdsManagerTest : public AdFlowTest {
  protected:
    // The stored 1 opens a gate that would otherwise refuse return ads. The manager gets a frame
    // to start before the ad is reported loaded.
    AppOpenReturnAdsManagerTest() {
        Store(AppOpenReturnAdsManager::PP_AppStartShownOnce, 1);
        manager = &platform::GameObject::Create("ReturnAds").AddComponent<AppOpenReturnAdsManager>();
        Step();
        LoadAd();
        StepSeconds(3.0);  // some time since start-up, so a pause start is never at 0
    }

    // The host sends the game away for `seconds` and brings it back.
    void Trip(double seconds) {
        // No frame is stepped between the two changes; the length of the absence goes in with the
        // return. Unfocused below steps real frames instead, so the manager can act while the
        // player is still away.
        engine.SetPresence(ApplicationPresence::Background);
        engine.SetPresence(ApplicationPresence::Focused, seconds);
    }
    // Focus lost while frames keep running, for `seconds`, then regained.
    void Unfocused(double seconds) {
        engine.SetPresence(ApplicationPresence::Unfocused);
        StepSeconds(seconds);
        engine.SetPresence(ApplicationPresence::Focused);
    }

    // Whether the cover takes the player's touches.
    bool CoverBlocksTouches() const {
        // The cover is looked up by its object name. A missing cover counts as not blocking, so
        // the check also works before one exists.
        platform::GameObject* cover = platform::GameObject::Find("PersistentBlackout");
        return cover && cover->GetComponent<platform::CanvasGroup>()->blocksRaycasts();
    }

    // Owned by its game object; the pointer must not be used once that object is destroyed.
    AppOpenReturnAdsManager* manager = nullptr;
};

TEST_F(AppOpenReturnAdsManagerTest, ALongTripShowsTheReturnAdBehindTheCoverAndTheCoverGoesAfterTheClose) {
    EXPECT_FALSE(CoverBlocksTouches());
    Unfocused(2.0);
    EXPECT_TRUE(manager->BlackoutShown());
    EXPECT_TRUE(CoverBlocksTouches());
    StepSeconds(1.0);  // resume guard, overlay lead
    ASSERT_EQ(Shows(), (std::vector<std::string>{"AppStart"}));
    EXPECT_TRUE(manager->ReturnAdPending());
    EXPECT_TRUE(manager->BlackoutShown());
    Displayed("AppStart");
    Closed("AppStart");
    EXPECT_FALSE(manager->ReturnAdPending());
    // The close ends the pending ad at once, but the cover stays a little longer and is gone
    // within the next 1.25 s.
    EXPECT_TRUE(manager->BlackoutShown());
    StepSeconds(1.25);
    EXPECT_FALSE(manager->BlackoutShown());
    EXPECT_FALSE(CoverBlocksTouches());
}

TEST_F(AppOpenReturnAdsManagerTest, PauseLengthsAroundTheThresholds) {
    struct Case {
        double away;
        bool shows;
    };
    // 0.75 s is not short for the cover rung; 1.25 s passes the return-ad rung.
    for (const Case c : {Case{0.5, false}, Case{1.0, false}, Case{1.25, true}, Case{30.0, true}}) {
        // AllShows adds up over the whole test, so each case looks at the difference. An absence
        // of exactly 1 s still shows no ad.
        const std::size_t before = AllShows();
        Trip(c.away);
        StepSeconds(1.0);
        EXPECT_EQ(AllShows() - before, c.shows ? 1u : 0u) << c.away;
        if (c.shows) {
            Closed("AppStart");
            // Without a new ad the 30 s case would fail for lack of one, whatever the threshold.
            LoadAd();
        }
        StepSeconds(1.5);
        EXPECT_FALSE(manager->BlackoutShown()) << c.away;
    }
}

TEST_F(AppOpenReturnAdsManagerTest, SuppressionWindowHidesTheCoverAtOnceAndNeverShrinks) {
    manager->SuppressBlackoutAndReturnAds(90.0f);
    manager->SuppressBlackoutAndReturnAds(10.0f);
    // Lands 20 s into the window, past the end of the 10 s request but inside the 90 s one. If the
    // later call replaced the earlier, the cover would show here.
    StepSeconds(20.0);
    Unfocused(2.0);
    EXPECT_FALSE(manager->BlackoutShown());
    StepSeconds(2.0);
    EXPECT_EQ(AllShows(), 0u);
    // 20 + 2 + 2 + 70 = 94 s since the requests, so the 90 s window is over and the next trip
    // shows its ad.
    StepSeconds(70.0);
    Trip(2.0);
    StepSeconds(1.0);
    EXPECT_EQ(AllShows(), 1u);
}

TEST_F(AppOpenReturnAdsManagerTest, GatesThatStopTheReturnAd) {
    struct Case {
        const char* key;
        int value;
    };
    for (const Case c : {Case{"AppStart_ShownOnce", 0}, Case{"RemoveAds", 1},
                         Case{"InternalInterstitialActive", 1}, Case{"SuppressAppResumeAd", 1}}) {
        // Closes one gate per turn while the others stay open, so a missing ad can be put down to
        // that gate.
        Store(c.key, c.value);
        Unfocused(5.0);  // one notification each way
        StepSeconds(2.0);
        EXPECT_EQ(AllShows(), 0u) << c.key;
        EXPECT_FALSE(manager->BlackoutShown()) << c.key;
        Store("AppStart_ShownOnce", 1);
        Store("RemoveAds", 0);
        Store("InternalInterstitialActive", 0);
    }
    // The one-shot flag was consumed by the return that read it.
    EXPECT_EQ(Stored(AppOpenReturnAdsManager::PP_SuppressLegacyFlag), 0);
    // With the gates open again the ad loaded in the fixture shows, which proves that the turns
    // above were not refused merely for want of an ad.
    Unfocused(5.0);
    StepSeconds(1.0);
    EXPECT_EQ(AllShows(), 1u);
}

TEST_F(AppOpenReturnAdsManagerTest, AnotherPlacementsCloseDoesNotEndTheReturnAd) {
    Trip(5.0);
    StepSeconds(1.0);
    Closed("Crashed");
    EXPECT_TRUE(manager->ReturnAdPending());
    // The foreign close left the ad pending, so the display time-out has to end it before a second
    // trip can start a new one.
    StepSeconds(AppOpenReturnAdsManager::kDisplayTimeoutSeconds + 0.5);  // given up
    LoadAd();
    Trip(5.0);
    StepSeconds(1.0);
    ASSERT_TRUE(manager->ReturnAdPending());
    Closed("");  // a close without a placement name belongs to the return ad
    EXPECT_FALSE(manager->ReturnAdPending());
}

// Whatever the SDK reports, and in whatever order, the flow ends once, the cover goes within its
// bound and the game's time scale and audio are as they were.
TEST_F(AppOpenReturnAdsManagerTest, EveryOrderingOfReportsEndsTheReturnAdWithinItsBound) {
    enum class Script { DisplayClose, ClickClose, Fail, DisplayFailTwice, Never, DisplayNoClose, TripMidAd };
    for (Script script : {Script::DisplayClose, Script::ClickClose, Script::Fail, Script::DisplayFailTwice,
                          Script::Never, Script::DisplayNoClose, Script::TripMidAd}) {
        SCOPED_TRACE(static_cast<int>(script));
        // Frozen and muted is not the default state, so a flow that merely reset both to their
        // defaults would fail below. It also means that the flow's waits must go on while game
        // time stands still.
        platform::Time::SetTimeScale(0.0f);
        platform::AudioListener::SetPaused(true);
        Unfocused(2.0);
        StepSeconds(1.0);
        ASSERT_TRUE(manager->ReturnAdPending());
        const std::size_t shows = AllShows();
        // Enough for the scripts that end with a close or a failure. The two without such a report
        // set the manager's own time-out plus half a second.
        double bound = 1.5;
        switch (script) {
            case Script::DisplayClose:
                Displayed("AppStart");
                Closed("AppStart");
                break;
            case Script::ClickClose:
                // A click comes with no display report before it, and the close comes twice; the
                // flow must still end just once.
                Interstitial().ReportClicked(Interstitial().Info("AppStart"));
                Closed("AppStart");
                Closed("AppStart");
                break;
            case Script::Fail:
                Failed("AppStart");
                break;
            case Script::DisplayFailTwice:
                Displayed("AppStart");
                Failed("AppStart");
                Failed("AppStart");
                break;
            case Script::Never:
                bound = AppOpenReturnAdsManager::kDisplayTimeoutSeconds + 0.5;
                break;
            case Script::DisplayNoClose:
                Displayed("AppStart");
                bound = AppOpenReturnAdsManager::kCloseTimeoutSeconds + 0.5;
                break;
            case Script::TripMidAd:
                Displayed("AppStart");
                Trip(5.0);  // no second ad stacks on the first
                StepSeconds(2.0);
                EXPECT_EQ(AllShows(), shows);
                Closed("AppStart");
                break;
        }
        StepSeconds(bound);
        EXPECT_FALSE(manager->ReturnAdPending());
        EXPECT_FALSE(manager->BlackoutShown());
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(platform::AudioListener::Paused());
        // Counted over every interstitial object, because a time-out replaces the current one and
        // its list of shows would no longer be seen through Shows().
        EXPECT_EQ(AllShows(), shows);
        // A late report after the end does nothing.
        Closed("AppStart");
        EXPECT_FALSE(manager->BlackoutShown());
        LoadAd();
        platform::Time::SetTimeScale(1.0f);
        platform::AudioListener::SetPaused(false);
    }
}

// The freeze comes after the ad was asked for. A flow that saved the state at the request and put
// it back at the time-out would set the scale to 1 and unfreeze the game.
TEST_F(AppOpenReturnAdsManagerTest, ATimedOutReturnAdLeavesTimeScaleAndAudioAsTheGameSetThem) {
    Unfocused(2.0);
    StepSeconds(1.0);
    ASSERT_TRUE(manager->ReturnAdPending());
    platform::Time::SetTimeScale(0.0f);  // the game froze itself while the ad did not show
    platform::AudioListener::SetPaused(true);
    StepSeconds(AppOpenReturnAdsManager::kDisplayTimeoutSeconds + 0.5);
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f) << "the return ad changed neither, so puts back neither";
    EXPECT_TRUE(platform::AudioListener::Paused());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "timed out for 'AppStart'"));
    // The next return may show again.
    LoadAd();
    Trip(5.0);
    StepSeconds(1.0);
    EXPECT_TRUE(manager->ReturnAdPending());
}

TEST_F(AppOpenReturnAdsManagerTest, ASecondManagerRemovesItselfAndAStaleInternalMarkIsClearedAtStart) {
    platform::Ref<AppOpenReturnAdsManager> second =
        platform::GameObject::Create("Copy").AddComponent<AppOpenReturnAdsManager>();
    // The duplicate goes away by itself during this frame; the Ref then tests false, and the first
    // manager stays the instance.
    Step();
    EXPECT_EQ(AppOpenReturnAdsManager::Instance(), manager);
    EXPECT_FALSE(second);

    Store(AppOpenReturnAdsManager::PP_InternalAdFlow, 1);
    platform::Destroy(manager->gameObject());
    // Lets the destruction finish, so the manager created next is not taken for a duplicate.
    Step();
    platform::GameObject::Create("Next run").AddComponent<AppOpenReturnAdsManager>();
    // No frame runs between the creation and this check, so the stale mark has to be cleared while
    // the component is being added.
    EXPECT_EQ(Stored(AppOpenReturnAdsManager::PP_InternalAdFlow), 0);
}

TEST_F(AppOpenReturnAdsManagerTest, ABannerClickHoldsOffTheCoverAndTheReturnAdForTenSeconds) {
    platform::GameObject::Create("Banner").AddComponent<BannerController>();
    platform::BannerAd& banner = *network.banner();
    banner.ReportLoaded(banner.Info());
    // One second away is long enough for the cover but not for a return ad, so the show count
    // below stays at 0 before the click's window matters.
    Unfocused(1.0);  // the cover is up while the advertiser's page opens
    banner.ReportClicked(banner.Info());
    EXPECT_FALSE(manager->BlackoutShown()) << "hidden at once";
    Trip(2.0);
    StepSeconds(2.0);
    EXPECT_EQ(AllShows(), 0u);
    StepSeconds(7.0);
    // 2 s away + 2 + 7 = 11 s since the click, just past the 10 s window. The earlier trip fell
    // well inside it.
    Trip(2.0);
    StepSeconds(1.0);
    EXPECT_EQ(AllShows(), 1u) << "the window ended 10 s after the click";
}

TEST_F(AppOpenReturnAdsManagerTest, OtherSubsystemsFindTheSuppressionThroughTheSeamAcrossSceneLoads) {
    engine.Scenes().AddToBuild("Next", [] { platform::GameObject::Create("Scene object"); });
    engine.Scenes().LoadScene("Next");
    Step(2);
    IReturnAdSuppression* seam = FindSeam<IReturnAdSuppression>();
    // The scene load must leave the manager alive and registered, or the seam would give null or
    // another object.
    ASSERT_EQ(seam, static_cast<IReturnAdSuppression*>(manager));
    seam->SuppressBlackoutAndReturnAds(90.0f);  // the rewarded request's window
    StepSeconds(80.0);
    // Returns 82 s into the window and is watched up to 84 s, still short of 90.
    Trip(2.0);
    StepSeconds(2.0);
    EXPECT_EQ(AllShows(), 0u);
}

}  // namespace
}  // namespace testing
}  // namespace game
