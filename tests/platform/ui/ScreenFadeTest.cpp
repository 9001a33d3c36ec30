/*
 * Steps an engine at a fixed frame length and checks when a ScreenFade arrives, what it leaves on
 * the CanvasGroup beside it and when its callback runs. The fixture pauses game time, so progress
 * can come from unscaled time alone. Completions are counted through callbacks, and a helper turns
 * that count into a number of steps, which the tests compare with the fade duration.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/ui/ScreenFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// At this frame length the fixture's fade of 0.5 seconds takes 30 steps.
constexpr double kFrame = 1.0 / 60.0;

class ScreenFadeTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order: the engine comes before the object, and the
    // group is on the object before the fade is added.
    Engine engine_{{}};
    GameObject& object_ = GameObject::Create("ScreenFade");
    CanvasGroup& group_ = object_.AddComponent<CanvasGroup>();
    ScreenFade& fade_ = object_.AddComponent<ScreenFade>();
    int completions_ = 0;

    void SetUp() override {
        fade_.SetDuration(0.5f);
        // The game is paused: fades run on unscaled time regardless.
        Time::SetTimeScale(0.0f);
        // Taken before a test starts counting, so it is not part of the expected step numbers.
        engine_.Step(kFrame);
    }

    // Steps until the completion count changes; returns the number of steps taken.
    int StepsUntilComplete(int limit) {
        // The baseline is read on entry. A callback that already ran inside the fade call is not
        // noticed here, and the helper would step to the limit and return -1, so callers have to
        // check for that case first.
        const int before = completions_;
        for (int step = 1; step <= limit; ++step) {
            engine_.Step(kFrame);
            if (completions_ != before) return step;
        }
        return -1;
    }
};

TEST_F(ScreenFadeTest, FadesOnUnscaledTimeAndCompletesOnArrival) {
    EXPECT_EQ(group_.alpha(), 0.0f);
    EXPECT_FALSE(group_.blocksRaycasts());

    struct Case {
        const char* name;
        bool down;
        bool instant;
        int expectedSteps;  // 0: inside the call
        float finalAlpha;
    };
    const Case cases[] = {
        {"timed down", true, false, 30, 1.0f},
        {"timed up", false, false, 30, 0.0f},
        {"instant down", true, true, 0, 1.0f},
        {"instant up", false, true, 0, 0.0f},
        {"up when already clear", false, false, 0, 0.0f},
    };
    // The cases share one fade and depend on their order: each starts from the alpha the previous
    // one left. The last takes 0 steps because "instant up" has already cleared the screen.
    for (const Case& c : cases) {
        const int before = completions_;
        auto done = [this] { ++completions_; };
        c.down ? fade_.FadeDown(c.instant, done) : fade_.FadeUp(c.instant, done);
        const int steps = completions_ != before ? 0 : StepsUntilComplete(100);
        EXPECT_EQ(steps, c.expectedSteps) << c.name;
        // Also catches a callback that runs twice, which the step count would not show.
        EXPECT_EQ(completions_, before + 1) << c.name << ": one completion";
        EXPECT_EQ(fade_.alpha(), c.finalAlpha) << c.name;
        EXPECT_EQ(group_.alpha(), c.finalAlpha) << c.name;
        EXPECT_EQ(group_.blocksRaycasts(), c.finalAlpha > 0.0f) << c.name;
        EXPECT_FALSE(fade_.isFading()) << c.name;
    }
    // Dozens of steps have run, but with a time scale of 0 the game clock has not moved.
    EXPECT_EQ(engine_.Clock().gameTime, 0.0);
}

TEST_F(ScreenFadeTest, HalfwayAtHalfTheDuration) {
    fade_.FadeDown(false, [this] { ++completions_; });
    for (int step = 0; step < 15; ++step) engine_.Step(kFrame);
    // 15 of 30 steps; the tolerance allows for rounding as frame times add up.
    EXPECT_NEAR(group_.alpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(group_.blocksRaycasts());
    EXPECT_EQ(completions_, 0);
}

TEST_F(ScreenFadeTest, NewFadeEndsTheRunningOneAndRunsItsCallbackFirst) {
    std::vector<std::string> order;
    fade_.FadeDown(false, [&] { order.push_back("down"); });
    for (int step = 0; step < 15; ++step) engine_.Step(kFrame);
    fade_.FadeUp(false, [&] {
        order.push_back("up");
        ++completions_;
    });
    // Checked before any further step: the interrupted fade's callback has to run inside the
    // FadeUp call.
    EXPECT_EQ(order, (std::vector<std::string>{"down"}));
    // From half-faded back to clear takes half the duration.
    EXPECT_EQ(StepsUntilComplete(100), 15);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ScreenFadeTest, CallbackMayStartTheNextFade) {
    // The instant fade calls back before FadeDown returns, and the callback starts a timed one. If
    // the finishing fade tidied up after its callback, it would wipe out the fade just started.
    fade_.FadeDown(true, [this] { fade_.FadeUp(false, [this] { ++completions_; }); });
    EXPECT_EQ(fade_.alpha(), 1.0f);
    EXPECT_TRUE(fade_.isFading());
    EXPECT_EQ(StepsUntilComplete(100), 30);
}

}  // namespace
}  // namespace platform
