/*
 * Checks when coroutine routines resume, how they are stopped and where their exceptions go.
 * StartRoutine runs a routine up to its first wait inside the call itself, and later engine steps
 * resume it. The Runner component leaves traces in its frame list, tick counter and flag, which
 * tests compare with the number of frames stepped. Count on the engine's routine list shows
 * whether finished or stopped routines have really gone.
 */
#include "EngineTestSupport.h"

namespace platform::testing {
namespace {

// Records the frame in which each routine step ran.
class Runner : public Behaviour {
  public:
    Runner() { RegisterRoutine("Named", &Runner::Named); }

    // Notes the frame before and after exactly one wait, so a single entry means still waiting and
    // two mean resumed. With kind None both entries fall in the starting call.
    Routine WaitThen(RoutineWait::Kind kind, double seconds) {
        steps.push_back(Frame());
        switch (kind) {
            case RoutineWait::Kind::NextFrame:
                co_await NextFrame{};
                break;
            case RoutineWait::Kind::GameSeconds:
                co_await WaitForSeconds{seconds};
                break;
            case RoutineWait::Kind::RealSeconds:
                co_await WaitForSecondsRealtime{seconds};
                break;
            case RoutineWait::Kind::EndOfFrame:
                co_await WaitForEndOfFrame{};
                break;
            case RoutineWait::Kind::PhysicsStep:
                co_await WaitForPhysicsStep{};
                break;
            case RoutineWait::Kind::Until:
                co_await WaitUntil{[this] { return flag; }};
                break;
            case RoutineWait::Kind::While:
                // The condition is negated so that setting flag to true releases both kinds of
                // condition wait.
                co_await WaitWhile{[this] { return !flag; }};
                break;
            case RoutineWait::Kind::None:
                break;
        }
        steps.push_back(Frame());
    }

    // Ticks before it waits, so starting it counts 1 at once and each later frame adds 1. It ends
    // only when stopped from outside.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

    // Not a coroutine itself: it passes on the routine made by Forever, which can then be started
    // and stopped under this name.
    Routine Named() { return Forever(); }

    // Each level waits for the one below before it ticks, so Inner(2) adds 3 ticks and Inner(2000)
    // adds 2001, with no frame in between.
    Routine Inner(int depth) {
        if (depth > 0) co_await Inner(depth - 1);
        ++ticks;
    }

    // Covers both ways for an exception to leave a routine: one from an awaited routine is caught
    // here, the later one escapes from the outermost routine.
    Routine Outer() {
        co_await Inner(2000);  // a deep chain that finishes at once must not exhaust the stack
        steps.push_back(Frame());
        try {
            co_await Failing();
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        co_await NextFrame{};
        throw std::runtime_error("outer gives up");
    }

    Routine Failing() {
        // The wait makes the exception arise during a later resume, not in the call that started
        // the chain.
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
    }

    static std::uint64_t Frame() { return Time::FrameCount(); }

    std::vector<std::uint64_t> steps;
    bool flag = false;
    int ticks = 0;
    std::string caught;
};

class RoutineTest : public EngineTest {
  protected:
    // The base class is constructed first, so the engine already exists when this object is
    // created.
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
};

struct WaitCase {
    const char* name;
    RoutineWait::Kind kind;
    double seconds;
    double timeScale;
    double frameDelta;
    std::uint64_t resumeFrame;  // counted from the frame before the start as 1; 0: not within 40 frames
};

TEST_F(RoutineTest, EachWaitResumesInItsFrame) {
    const std::vector<WaitCase> cases = {
        {"next frame", RoutineWait::Kind::NextFrame, 0, 1, 0.016, 2},
        {"next frame, paused", RoutineWait::Kind::NextFrame, 0, 0, 0.016, 2},
        {"0.1 s game time at 0.03 s frames", RoutineWait::Kind::GameSeconds, 0.1, 1, 0.03, 5},
        {"0.1 s game time at half speed", RoutineWait::Kind::GameSeconds, 0.1, 0.5, 0.03, 8},
        {"game time while paused", RoutineWait::Kind::GameSeconds, 0.1, 0, 0.03, 0},
        {"zero seconds still wait a frame", RoutineWait::Kind::GameSeconds, 0.0, 1, 0.03, 2},
        {"0.1 s real time while paused", RoutineWait::Kind::RealSeconds, 0.1, 0, 0.03, 5},
        {"end of the coming frame", RoutineWait::Kind::EndOfFrame, 0, 1, 0.016, 2},
        {"physics step of the next frame", RoutineWait::Kind::PhysicsStep, 0, 1, 0.02, 2},
        {"physics step while paused", RoutineWait::Kind::PhysicsStep, 0, 0, 0.02, 0},
    };
    for (const WaitCase& c : cases) {
        // All cases share one runner, so the list must be emptied; otherwise entries of the
        // previous case would count as this one's.
        runner.steps.clear();
        Time::SetTimeScale(static_cast<float>(c.timeScale));
        engine.Step(c.frameDelta);  // the routine starts during frame 1, as if from an Update
        const std::uint64_t startFrame = Time::FrameCount();
        runner.StartRoutine(runner.WaitThen(c.kind, c.seconds));
        for (int frame = 0; frame < 40 && runner.steps.size() < 2; ++frame) engine.Step(c.frameDelta);
        // The start frame counts as 1. For 0.1 s in frames of 0.03 s, the time passed is 0.03,
        // 0.06, 0.09 and 0.12 s, so four frames later gives 5. At half speed seven frames of 0.015
        // s make 0.105 s, which gives 8.
        const std::uint64_t resumed = runner.steps.size() == 2 ? runner.steps[1] - startFrame + 1 : 0;
        EXPECT_EQ(resumed, c.resumeFrame) << c.name;
        // Cases expected to give 0 leave their routine waiting; it could wake in a later case and
        // add an entry there.
        runner.StopAllRoutines();
    }
}

TEST_F(RoutineTest, ConditionWaitsAreCheckedFromTheNextFrame) {
    for (RoutineWait::Kind kind : {RoutineWait::Kind::Until, RoutineWait::Kind::While}) {
        runner.steps.clear();
        // The condition holds from the start, yet the wait still lasts until the next frame.
        runner.flag = true;
        runner.StartRoutine(runner.WaitThen(kind, 0));
        EXPECT_EQ(runner.steps.size(), 1u);
        engine.Step(0.01);
        EXPECT_EQ(runner.steps.size(), 2u);
        runner.flag = false;
        // Starting adds the third entry; the fourth must not appear while the flag is false,
        // however many frames pass.
        runner.StartRoutine(runner.WaitThen(kind, 0));
        StepFrames(3);
        EXPECT_EQ(runner.steps.size(), 3u);
        runner.flag = true;
        engine.Step(0.01);
        EXPECT_EQ(runner.steps.size(), 4u);
    }
}

TEST_F(RoutineTest, StopsByHandleByNameAndWithTheObjectButNotWithTheBehaviour) {
    const RoutineHandle handle = runner.StartRoutine(runner.Forever());
    EXPECT_EQ(runner.ticks, 1) << "the first step runs at once";
    StepFrames(3);
    EXPECT_EQ(runner.ticks, 4);
    runner.SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(runner.ticks, 6) << "disabling the behaviour leaves its routines running";
    runner.StopRoutine(handle);
    EXPECT_FALSE(runner.IsRoutineRunning(handle));
    StepFrames(2);
    EXPECT_EQ(runner.ticks, 6);

    runner.SetEnabled(true);
    // The first step brings ticks to 7 at once, and the frame below makes it 8. The missing name
    // only logs an error.
    runner.StartRoutine("Named");
    runner.StartRoutine("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine 'Missing'"));
    engine.Step(0.01);
    EXPECT_EQ(runner.ticks, 8);
    runner.StopRoutine("Named");
    engine.Step(0.01);
    EXPECT_EQ(runner.ticks, 8);

    // The start itself counts the ninth tick; since deactivation ends the routine, the two frames
    // below add none.
    runner.StartRoutine(runner.Forever());
    runner.gameObject().SetActive(false);
    runner.gameObject().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(runner.ticks, 9) << "deactivation stops routines for good";
    EXPECT_EQ(engine.Routines().Count(), 0u);

    runner.gameObject().SetActive(false);
    // An inactive object cannot start routines: the handle comes back empty and an error is
    // logged.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, AwaitedRoutinesRunFirstAndPassTheirExceptionsOut) {
    runner.StartRoutine(runner.Outer());
    EXPECT_EQ(runner.ticks, 2001);
    EXPECT_EQ(runner.steps.size(), 1u) << "the finished chain hands back in the same step";
    // Failing throws in this frame. Outer catches it and then waits again, so its own exception
    // comes one frame later.
    engine.Step(0.01);
    EXPECT_EQ(runner.caught, "inner failed");
    engine.Step(0.01);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outer gives up"));
    // A routine that ends with an uncaught exception is logged and removed like one that finished.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ACopyDoesNotReachTheOriginalsRoutinesThroughACopiedHandle) {
    const RoutineHandle handle = runner.StartRoutine(runner.Forever());
    Runner& copy = *Instantiate(runner.gameObject()).GetComponent<Runner>();
    // The handle is valid only for the component that started the routine, so the copy neither
    // sees it running nor can stop it.
    EXPECT_FALSE(copy.IsRoutineRunning(handle));
    copy.StopRoutine(handle);
    EXPECT_TRUE(runner.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, RoutinesEndWithTheirDestroyedOwner) {
    runner.StartRoutine(runner.Forever());
    Destroy(runner.gameObject());
    // The destruction takes effect at the end of this frame; by the end of the next the routine
    // must be gone from the engine's list.
    engine.Step(0.01);
    engine.Step(0.01);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
}  // namespace platform::testing
