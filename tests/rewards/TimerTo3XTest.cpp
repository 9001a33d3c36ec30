/*
 * Checks a countdown that starts when timerStarted is set, runs on game time and at its end logs a
 * line, clears the signal and sets actNow on the linked slide animation. The fixture puts timer
 * and slide on separate objects; the tests set the signal, step frames and read countdown in
 * between. The last test sets the signal indirectly, by raising the player's death for the results
 * panel.
 */
#include "platform/engine/FrameClock.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/TimerTo3X.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TimerTo3XTest : public GameEngineTest {
  protected:
    TimerTo3XTest() : GameEngineTest() {
        platform::GameObject& button = platform::GameObject::Create("Reward3X");
        button.AddComponent<platform::RectTransform>();
        slide = &button.AddComponent<TZ_UIButtonSlideAnimation>();
        timer = &platform::GameObject::Create("Results").AddComponent<TimerTo3X>();
        timer->uiSlideAnimation = *slide;
    }

    // Counts finished countdowns by the line each one logs, so the tests depend on that text: a
    // changed message would make the count zero.
    std::size_t Actions() const {
        std::size_t count = 0;
        for (const std::string& line : log.Lines(platform::LogLevel::Info)) {
            if (line.find("Action performed after 2 seconds!") != std::string::npos) ++count;
        }
        return count;
    }

    TZ_UIButtonSlideAnimation* slide = nullptr;
    TimerTo3X* timer = nullptr;
};

TEST_F(TimerTo3XTest, FrozenGameTimeHoldsTheCountdownUntilFourSecondsHaveRun) {
    platform::Time::SetTimeScale(0.0f);  // started right after the crash
    timer->timerStarted = true;
    StepFrames(640);
    EXPECT_EQ(timer->countdown, 4.0f);
    EXPECT_FALSE(slide->actNow);

    platform::Time::SetTimeScale(1.0f);
    // countdown moves in whole seconds: one frame short of 256 it still reads 1, and frame 256
    // completes the fourth second and brings it to 0.
    StepFrames(255);
    EXPECT_EQ(timer->countdown, 1.0f);
    EXPECT_FALSE(slide->actNow);
    engine.Step(kFrame);
    EXPECT_EQ(timer->countdown, 0.0f);
    EXPECT_TRUE(slide->actNow) << "the triple-coin button slides in";
    EXPECT_FALSE(timer->timerStarted);
    EXPECT_EQ(Actions(), 1u);
}

TEST_F(TimerTo3XTest, AHeldSignalRunsOneCountdownAndALaterSignalAnother) {
    timer->timerStarted = true;
    float previous = TimerTo3X::kSteps;
    for (int frame = 0; frame < 300; ++frame) {
        // Sets the signal again on frames 0 to 199, then leaves it for the timer to clear. A
        // restart caused by the held signal would show as a rise in countdown.
        timer->timerStarted = timer->timerStarted || frame < 200;  // the signal stays set
        engine.Step(kFrame);
        EXPECT_LE(timer->countdown, previous) << "frame " << frame;
        previous = timer->countdown;
    }
    EXPECT_EQ(Actions(), 1u);
    EXPECT_FALSE(timer->timerStarted);

    // Cleared by hand so that the last check proves the second countdown set it again.
    slide->actNow = false;
    timer->timerStarted = true;
    engine.Step(kFrame);
    EXPECT_EQ(timer->countdown, 4.0f);
    // The frame above only takes up the signal and shows 4; the four seconds then need 256 more.
    // The next test steps 257 for the same reason.
    StepFrames(256);
    EXPECT_EQ(Actions(), 2u);
    EXPECT_TRUE(slide->actNow);
}

TEST_F(TimerTo3XTest, WithoutASlideTheEndOnlyLogsAndClearsTheSignal) {
    timer->uiSlideAnimation = nullptr;
    timer->timerStarted = true;
    StepFrames(257);
    EXPECT_EQ(Actions(), 1u);
    EXPECT_FALSE(timer->timerStarted);
}

TEST_F(TimerTo3XTest, TheResultsPanelStartsItOnThePlayersDeath) {
    TZ_UIGameOverPanel& panel = platform::GameObject::Create("Panel").AddComponent<TZ_UIGameOverPanel>();
    panel.TimerTo3X = *timer;
    TZ_PlayerHandler& player = platform::GameObject::Create("Player").AddComponent<TZ_PlayerHandler>();
    // Raising the event directly replaces a crash, so no race has to run.
    TZ_GamePlayHandler::OnPlayerDied().Raise(player, {1, 2, 3, 4});
    EXPECT_TRUE(timer->timerStarted);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "no 3x timer"));
}

}  // namespace
}  // namespace race_testing

}  // namespace game
