/*
 * Tests one-shot answers passed from a producer to a waiting routine. A TaskSource gives out a
 * task and later settles it once, with a value or an error. A routine that awaits the task resumes
 * in a following engine step, not inside the producer's call, and sees either the value or an
 * exception. A wait may also be bounded in real time; running out ends that wait but leaves the
 * task open.
 */
#include "platform/engine/Task.h"

#include "EngineTestSupport.h"

namespace platform::testing {
namespace {

// Awaits one task and notes how the wait ended and in which frame.
class Waiter : public Behaviour {
  public:
    // A bound of 0 or less means waiting without a limit. The task is taken by value, so the
    // coroutine keeps its own copy across frames and a temporary argument is fine.
    Routine Await(Task<int> task, double bound) {
        try {
            // Not one conditional expression: g++ 12 miscompiles a co_await inside `?:`.
            if (bound > 0.0) {
                value = co_await task.Within(bound);
            } else {
                value = co_await task;
            }
            outcome = "value";
        } catch (const TaskTimedOut& timeout) {
            outcome = std::string("timeout: ") + timeout.what();
        } catch (const TaskFailed& failure) {
            outcome = std::string("failed: ") + failure.what();
        }
        // Placed after the handlers, so the frame is noted for a value, a timeout and a failure
        // alike.
        resumedInFrame = Time::FrameCount();
    }

    std::string outcome;
    int value = 0;
    std::uint64_t resumedInFrame = 0;
};

class TaskTest : public EngineTest {
  protected:
    Waiter& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
};

TEST_F(TaskTest, TheFirstAnswerCountsAndLaterOnesChangeNothing) {
    TaskSource<int> source;
    // Taken before the answer, yet it shows the later result: source and task share one state.
    const Task<int> task = source.task();
    EXPECT_FALSE(task.IsDone());
    // Reading the value before there is an answer throws, just as it does after a failure.
    EXPECT_THROW(task.Value(), TaskFailed);

    EXPECT_TRUE(source.Succeed(7));
    // The return value tells the producer whether its answer was the one that counted.
    EXPECT_FALSE(source.Fail("late failure"));
    EXPECT_FALSE(source.Succeed(8));
    EXPECT_TRUE(task.Succeeded());
    EXPECT_FALSE(task.Failed());
    EXPECT_EQ(task.Value(), 7);
    EXPECT_EQ(task.Error(), "");

    TaskSource<int> failing;
    EXPECT_TRUE(failing.Fail("refused"));
    EXPECT_FALSE(failing.Succeed(1));
    EXPECT_EQ(failing.task().Error(), "refused");
    EXPECT_THROW(failing.task().Value(), TaskFailed);
}

TEST_F(TaskTest, AnAnswerResumesTheRoutineInTheNextFrameNeverTheSameOne) {
    struct Case {
        const char* name;
        bool answerBeforeAwait;
        bool succeed;
        const char* outcome;
    };
    const Case cases[] = {
        {"answered later", false, true, "value"},
        {"answered before the await", true, true, "value"},
        {"failed later", false, false, "failed: no network"},
        {"failed before the await", true, false, "failed: no network"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Waiter& probe = engine.CreateObject(test.name).AddComponent<Waiter>();
        TaskSource<int> source;
        auto answer = [&] { test.succeed ? source.Succeed(42) : source.Fail("no network"); };
        StepFrames(1);
        // Here the task is already settled when the await begins; the routine must still wait for
        // the next frame.
        if (test.answerBeforeAwait) answer();
        probe.StartRoutine(probe.Await(source.task(), 0.0));
        const std::uint64_t startFrame = Time::FrameCount();
        StepFrames(2);
        if (!test.answerBeforeAwait) {
            EXPECT_EQ(probe.outcome, "");
            answer();
        }
        const std::uint64_t answerFrame = Time::FrameCount();
        // Calling answer() only settles the task; the waiting routine has not run yet.
        EXPECT_EQ(probe.outcome, test.answerBeforeAwait ? test.outcome : "");
        StepFrames(1);
        EXPECT_EQ(probe.outcome, test.outcome);
        // Answered beforehand, the routine resumes one frame after its start, within the two
        // frames above. Answered later, the answer comes at startFrame + 2 and the routine resumes
        // at startFrame + 3.
        EXPECT_EQ(probe.resumedInFrame, test.answerBeforeAwait ? startFrame + 1 : answerFrame + 1);
        if (test.succeed) {
            EXPECT_EQ(probe.value, 42);
        }
    }
}

TEST_F(TaskTest, ABoundedWaitGivesUpAfterItsRealTimeEvenWhenTheGameIsFrozen) {
    // With game time stopped, only real time can make the bound run out.
    Time::SetTimeScale(0.0f);
    TaskSource<int> source;
    waiter.StartRoutine(waiter.Await(source.task(), 1.0));
    StepFrames(9, 0.1);  // 0.9 s: still waiting
    EXPECT_EQ(waiter.outcome, "");
    StepFrames(2, 0.1);  // the bound passes in the tenth frame (rounding) or the eleventh
    EXPECT_EQ(waiter.outcome, "timeout: no answer within 1 s");

    // The answer arrives after the routine gave up: nothing changes for it.
    EXPECT_TRUE(source.Succeed(5));
    StepFrames(2);
    EXPECT_EQ(waiter.outcome, "timeout: no answer within 1 s");
    EXPECT_EQ(waiter.value, 0);
}

TEST_F(TaskTest, AnAnswerWithinTheBoundWins) {
    TaskSource<int> source;
    waiter.StartRoutine(waiter.Await(source.task(), 10.0));
    // Five of the ten seconds pass before the answer, and the sixth frame delivers it.
    StepFrames(5, 1.0);
    source.Succeed(3);
    StepFrames(1, 1.0);
    EXPECT_EQ(waiter.outcome, "value");
    EXPECT_EQ(waiter.value, 3);
}

TEST_F(TaskTest, AWaiterDestroyedWhileWaitingLeavesTheTaskToItsProducer) {
    TaskSource<int> source;
    waiter.StartRoutine(waiter.Await(source.task(), 0.0));
    Destroy(waiter.gameObject());
    // The object is destroyed in this step, so waiter must not be used below; only the source and
    // the engine are.
    StepFrames(1);
    EXPECT_TRUE(source.Succeed(1));
    StepFrames(1);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
}  // namespace platform::testing
