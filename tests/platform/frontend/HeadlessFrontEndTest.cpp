/*
 * Drives an engine through a front end without a display and checks a simulated trip to the
 * background. Each frame takes input, then steps the engine by the time that Present returns. A
 * probe component notes every pause and focus change with the real clock, so one list shows both
 * the order and the times.
 */
#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/frontend/HeadlessFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

// Notes each notification with the real clock it saw.
class PresenceProbe : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "unfocus"); }
    void Note(const char* what) {
        // std::to_string prints six decimals, which is why the expected notes read like 1.000000.
        notes.push_back(std::string(what) + "@" + std::to_string(Time::RealtimeSinceStartupAsDouble()));
    }
    std::vector<std::string> notes;
};

class HeadlessFrontEndTest : public ::testing::Test {
  protected:
    // The runner's frame: input, step, present.
    void Run(HeadlessFrontEnd& frontEnd, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_TRUE(frontEnd.ProcessInput());
            // The front end sets the frame length: at a rate of 4.0 each step is 0.25 s.
            engine.Step(frontEnd.Present());
        }
    }

    // Declared before the engine, so it exists first and is destroyed last.
    LogCapture log;
    Engine engine{Engine::Options{}};
    PresenceProbe& probe = engine.CreateObject("probe").AddComponent<PresenceProbe>();
};

TEST_F(HeadlessFrontEndTest, TheTripTakesTheGameAwayOnceWithTheTimeOnTheRealClock) {
    HeadlessFrontEnd frontEnd(4.0, false, BackgroundTrip{1.0, 30.0});
    Run(frontEnd, 4);  // 1 s: the trip is due before the fifth frame
    EXPECT_TRUE(probe.notes.empty());
    EXPECT_FALSE(frontEnd.takenTrip());
    // The focus goes first; the game is still drawn for a second, as in the app switcher.
    Run(frontEnd, 4);
    EXPECT_EQ(probe.notes, (std::vector<std::string>{"unfocus@1.000000"}));
    EXPECT_FALSE(frontEnd.takenTrip());
    // The ninth frame starts at 2 s, one second after the focus went. The whole absence is handled
    // before this frame's step, so pause and return appear together.
    Run(frontEnd, 1);
    EXPECT_EQ(probe.notes, (std::vector<std::string>{"unfocus@1.000000", "pause@2.000000", "resume@31.000000",
                                                     "focus@31.000000"}));
    ASSERT_TRUE(frontEnd.takenTrip());
    EXPECT_DOUBLE_EQ(frontEnd.takenTrip()->leftAt, 1.0);
    EXPECT_DOUBLE_EQ(frontEnd.takenTrip()->returnedAt, 31.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartupAsDouble(), 31.25);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f) << "no frame carries the time away";
    // Nine frames of 0.25 s make 2.25 s. The real clock shows 31.25 s because it also counts the
    // 29 s between pause and return.
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 2.25f);

    Run(frontEnd, 200);
    EXPECT_EQ(probe.notes.size(), 4u) << "one trip only";
}

TEST_F(HeadlessFrontEndTest, ATripThatMakesNoSenseIsNotTaken) {
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    for (BackgroundTrip trip : {BackgroundTrip{nan, 1.0}, BackgroundTrip{0.0, -1.0}, BackgroundTrip{0.0, nan},
                                BackgroundTrip{0.0, infinity}, BackgroundTrip{0.0, 1e12}}) {
        // Emptied for each trip, so an earlier warning cannot satisfy the check for this one.
        log.Clear();
        HeadlessFrontEnd frontEnd(10.0, false, trip);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "makes no sense"));
        // Four of the trips are set to start at 0 s, so if one were accepted its first notice
        // would be due within these frames.
        Run(frontEnd, 3);
        EXPECT_FALSE(frontEnd.takenTrip());
    }
    EXPECT_TRUE(probe.notes.empty());
}

}  // namespace
}  // namespace platform
