#include "app/StageBudget.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// A frame moves the real clock on by its whole length but the game clock by at most a third of a
// second: a budget is as many frames as each clock needs at the frame rate, the two added up.
TEST(StageBudgetTest, ABudgetIsTheFramesEachClockNeedsAtTheFrameRate) {
    struct Case {
        StageBudget budget;
        double fps;
        long long frames;
    };
    const Case cases[] = {
        {{10.0, 0.0, 0}, 60.0, 600},  // real time, a frame a sixtieth
        {{0.0, 4.0, 0}, 60.0, 240},   // game time likewise at a high rate
        {{0.0, 4.0, 0}, 0.2, 12},     // five-second frames bring only a third of a game second each
        {{132.0, 0.0, 0}, 0.2, 27},   // real time rounds up to whole frames
        {{132.0, 4.0, 30}, 0.001, 1 + 12 + 30},
        {{0.0, 0.0, 30}, 1000.0, 30},  // frames are frames at any rate
        {{-5.0, -1.0, -3}, 60.0, 0},   // nothing to wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(c.budget.FramesAt(1.0 / c.fps), c.frames);
    }
    EXPECT_EQ((StageBudget{1.0, 2.0, 3} + StageBudget{10.0, 20.0, 30}).FramesAt(1.0), 11 + 22 * 3 + 33);
}

}  // namespace
}  // namespace app
