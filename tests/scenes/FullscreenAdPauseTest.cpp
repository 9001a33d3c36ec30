#include "platform/audio/AudioListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameClock.h"
#include "scenes/RaceScene.h"

#include "AdSceneTest.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace scenes::ad_testing {
namespace {

using Heard = std::vector<std::string>;

// Hears what the platform tells the game of its focus and its pauses, across scene loads.
class PresenceProbe : public platform::Behaviour {
  public:
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "unfocus"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    Heard Take() { return std::exchange(heard, {}); }

    Heard heard;
};

class FullscreenAdPauseTest : public AdSceneTest {
  protected:
    FullscreenAdPauseTest() {
        platform::GameObject& object = platform::GameObject::Create("PresenceProbe");
        platform::DontDestroyOnLoad(object);
        probe = &object.AddComponent<PresenceProbe>();
    }

    // A race on the autopilot, past the ad service's half minute without return ads, with a start-up
    // ad seen to its end in an earlier session and an interstitial ready.
    void RaceForHalfAMinute() {
        platform::Preferences().SetInt("AppStart_ShownOnce", 1);
        scenario.DriveOnAutopilot(90.0f);
        Open(kDayRaceScene);
        LoadInterstitial();
        StepSeconds(31.0);
        ASSERT_NE(scenario.player(), nullptr);
        ASSERT_EQ(scenario.session()->Phase(), game::RacePhase::Racing) << "the race is still on";
        probe->Take();
    }

    // The player switches to another app for five seconds and comes back; the return ad is asked for.
    void TripAway() {
        engine.SetPresence(platform::ApplicationPresence::Background);
        engine.SetPresence(platform::ApplicationPresence::Focused, 5.0);
        ASSERT_EQ(probe->Take(), (Heard{"unfocus", "pause", "resume", "focus"}));
        ASSERT_TRUE(
            StepUntil([this] { return InterstitialShows() == std::vector<std::string>{"AppStart"}; }, 1.0));
    }

    // A race that crashed 5 s in; the crash screen's button asks for the crash ad.
    void CrashAndPressOn() {
        Open(kDayRaceScene);
        LoadInterstitial();
        StepSeconds(5.0);
        CrashThePlayer();
        Tap("ContinueButton");
        ASSERT_EQ(InterstitialShows(), std::vector<std::string>{"Crashed"});
    }

    // The return ad reaches the screen; from the next frame the game is paused behind it.
    void ReturnAdDisplayed() {
        InterstitialDisplayed("AppStart");
        StepFrames(1);
        ASSERT_EQ(probe->Take(), (Heard{"unfocus", "pause"}));
    }

    PresenceProbe* probe = nullptr;
};

// While the return ad is up the race is paused as it is on a phone: the game hears that it lost the
// focus and is paused, no game time passes and the car does not move; when the ad closes the game
// hears it back and the race goes on.
TEST_F(FullscreenAdPauseTest, BehindTheReturnAdTheRaceIsPausedAndNoGameTimePasses) {
    RaceForHalfAMinute();
    TripAway();
    ReturnAdDisplayed();

    const double gameTime = GameTime();
    const double realTime = RealTime();
    const std::uint64_t physicsSteps = engine.Clock().physicsSteps;
    const float distance = scenario.player()->distance;
    const float score = scenario.player()->score;
    StepSeconds(3.0);
    EXPECT_EQ(GameTime(), gameTime);
    EXPECT_EQ(engine.Clock().physicsSteps, physicsSteps);
    EXPECT_EQ(scenario.player()->distance, distance);
    EXPECT_EQ(scenario.player()->score, score);
    EXPECT_DOUBLE_EQ(RealTime(), realTime + 3.0) << "real time passes";
    EXPECT_TRUE(probe->Take().empty());

    InterstitialClosed("AppStart");
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"resume", "focus"}));
    StepSeconds(1.0);
    EXPECT_GT(GameTime(), gameTime + 0.9);
    EXPECT_GT(scenario.player()->distance, distance) << "the race goes on";
    EXPECT_EQ(InterstitialShows().size(), 1u) << "no second ad";
    EXPECT_EQ(platform::Preferences().GetInt("InternalInterstitialActive", 0), 0);
}

// Behind a return ad that never closes the game waits paused, until the watchdog gives the ad up 120 s
// of real time after its display; then the race goes on.
TEST_F(FullscreenAdPauseTest, AReturnAdThatNeverClosesIsGivenUpOnRealTimeAndTheRaceGoesOn) {
    RaceForHalfAMinute();
    TripAway();
    ReturnAdDisplayed();
    const double displayedAt = RealTime();
    const double gameTime = GameTime();
    ASSERT_TRUE(StepUntil(
        [this] { return log.Contains(platform::LogLevel::Warning, "callback timed out for 'AppStart'"); },
        121.0));
    EXPECT_GE(RealTime(), displayedAt + 120.0);
    EXPECT_EQ(GameTime(), gameTime);
    EXPECT_EQ(network.interstitials().size(), 2u) << "the ad given up is replaced";
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"resume", "focus"}));
    StepSeconds(1.0);
    EXPECT_GT(GameTime(), gameTime);
}

// The network may report from a thread of its own: the ad has the screen from the report on, so the
// frame after it already passes no game time, though the game hears of the display only in that frame.
TEST_F(FullscreenAdPauseTest, AnAdReportedFromAnotherThreadPausesTheGameFromTheNextFrame) {
    RaceForHalfAMinute();
    TripAway();
    std::thread reporter([this] { InterstitialDisplayed("AppStart"); });
    reporter.join();
    const double gameTime = GameTime();
    StepFrames(1);
    EXPECT_EQ(GameTime(), gameTime);
    EXPECT_EQ(probe->Take(), (Heard{"unfocus", "pause"}));
}

// A crash ad the network accepts and never reports leaves the crashed race frozen as the crash left
// it, until its watchdog gives up 12 s later and after.
TEST_F(FullscreenAdPauseTest, ACrashAdThatNeverDisplaysLeavesTheCrashedRaceFrozen) {
    CrashAndPressOn();
    const std::uint64_t physicsSteps = engine.Clock().physicsSteps;
    for (double second = 0.0; second < 13.0; second += 0.5) {
        StepSeconds(0.5);
        ASSERT_EQ(platform::Time::TimeScale(), 0.0f) << second;
        ASSERT_TRUE(platform::AudioListener::Paused());
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "callback timed out for 'Crashed'"));
    EXPECT_EQ(engine.Clock().physicsSteps, physicsSteps) << "nothing moved behind the end menu";
    EXPECT_TRUE(Shown("PausedMenu"));
}

// An ad that never displays does not pause the game; when its watchdog gives up 12 s of real time
// later it leaves the game as it finds it: here a race that crashed meanwhile stays frozen.
TEST_F(FullscreenAdPauseTest, AReturnAdThatNeverDisplaysLeavesTheTimeScaleAndAudioAsTheRaceSetThem) {
    RaceForHalfAMinute();
    TripAway();
    StepSeconds(2.0);
    CrashThePlayer();
    ASSERT_EQ(platform::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(platform::AudioListener::Paused());
    ASSERT_TRUE(StepUntil(
        [this] { return log.Contains(platform::LogLevel::Warning, "callback timed out for 'AppStart'"); },
        12.0));
    StepFrames(1);
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(platform::AudioListener::Paused());
    EXPECT_TRUE(Shown("ContinueButton")) << "the crash screen";
}

// The crash ad lets the frozen race's clock run while it shows, yet behind it no game time passes;
// the finish comes 2 s of real time after the press all the same, and when the ad closes the race is
// frozen again and no return ad follows.
TEST_F(FullscreenAdPauseTest, BehindTheCrashAdNoGameTimePassesAndTheFinishStillComes) {
    CrashAndPressOn();
    InterstitialDisplayed("Crashed");
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"unfocus", "pause"}));
    const double gameTime = GameTime();
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "the crash ad's own rule";
    StepSeconds(2.5);
    EXPECT_EQ(GameTime(), gameTime);
    EXPECT_TRUE(Shown("PausedMenu")) << "the end menu came on real time";

    InterstitialClosed("Crashed");
    LoadInterstitial();
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"resume", "focus"}));
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(platform::AudioListener::Paused());
    StepSeconds(2.0);
    EXPECT_EQ(InterstitialShows().size(), 1u) << "no return ad after the game's own ad";
}

// A rewarded video of the game's own pauses the game too, and its end is no return from another app:
// no return ad follows it, though an interstitial is ready.
TEST_F(FullscreenAdPauseTest, BehindTheStreakVideoTheMenuIsPausedAndNoReturnAdFollows) {
    platform::Preferences().SetInt("AppStart_ShownOnce", 1);
    OpenMainMenu();
    LoadInterstitial();
    platform::RewardedAd& video = *network.rewarded();
    video.ReportLoaded(video.Info());
    StepSeconds(31.0);
    probe->Take();
    Tap("StreakButton");
    ASSERT_EQ(network.CallsOf(video).shows, std::vector<std::string>{"Main_Menu"});
    video.ReportDisplayed(video.Info("Main_Menu"));
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"unfocus", "pause"}));
    const double gameTime = GameTime();
    StepSeconds(15.0);
    EXPECT_EQ(GameTime(), gameTime);

    video.ReportRewarded(video.Info("Main_Menu"), {"coins", 1});
    video.ReportClosed(video.Info("Main_Menu"));
    StepFrames(1);
    EXPECT_EQ(probe->Take(), (Heard{"resume", "focus"}));
    StepSeconds(2.0);
    EXPECT_GT(GameTime(), gameTime);
    EXPECT_TRUE(InterstitialShows().empty()) << "no return ad";
}

}  // namespace
}  // namespace scenes::ad_testing
