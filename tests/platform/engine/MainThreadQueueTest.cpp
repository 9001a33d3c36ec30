/*
 * Checks that tasks handed in from any thread run on the thread that steps the engine, in posting
 * order, during Step. Posting threads touch only the queue; the vectors and counters that tasks
 * write to are changed inside engine.Step and read between steps, so they need no locks. RunOrPost
 * is tried from both sides, since it runs the task at once on the main thread and queues it
 * elsewhere.
 */
#include "platform/engine/MainThreadQueue.h"

#include "EngineTestSupport.h"

#include <atomic>
#include <thread>

namespace platform::testing {
namespace {

using MainThreadQueueTest = EngineTest;

TEST_F(MainThreadQueueTest, TasksFromOtherThreadsRunOnceInOrderAtTheStartOfTheNextFrame) {
    std::vector<int> ran;
    std::thread::id ranOn;
    bool posterIsMain = true;
    std::thread poster([queue = engine.MainThread(), &ran, &ranOn, &posterIsMain] {
        posterIsMain = queue->IsMainThread();
        for (int task = 0; task < 3; ++task) {
            queue->RunOrPost([task, &ran, &ranOn] {
                ran.push_back(task);
                ranOn = std::this_thread::get_id();
            });
        }
    });
    // After the join posterIsMain can be read without a race, and all three tasks are known to be
    // queued before the first Step.
    poster.join();
    EXPECT_FALSE(posterIsMain);
    EXPECT_TRUE(engine.MainThread()->IsMainThread());
    EXPECT_TRUE(ran.empty());
    engine.Step(0.01);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    engine.Step(0.01);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainThreadQueueTest, OnTheMainThreadRunOrPostRunsAtOnceAndATaskPostedByATaskWaitsAFrame) {
    MainThreadQueue& queue = *engine.MainThread();
    std::vector<std::string> ran;
    queue.RunOrPost([&] { ran.push_back("now"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    // The follow-up runs a frame after the task that posted it, so its captures must refer to
    // locals of the test, which outlive both steps.
    queue.Post([&] {
        ran.push_back("posted");
        queue.Post([&] { ran.push_back("follow-up"); });
    });
    engine.Step(0.01);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted"}));
    engine.Step(0.01);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted", "follow-up"}));
}

TEST_F(MainThreadQueueTest, AThrowingTaskIsLoggedAndTheOthersStillRun) {
    int ran = 0;
    // The throwing task is posted first, so the counter can reach 1 only if the queue goes on
    // after the exception.
    engine.MainThread()->Post([] { throw std::runtime_error("boom"); });
    engine.MainThread()->Post([&] { ++ran; });
    engine.Step(0.01);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

// Posters racing the frames: every task runs exactly once, each poster's tasks in its own order.
TEST_F(MainThreadQueueTest, ManyPostersWhileFramesRunLoseAndRepeatNothing) {
    constexpr int kThreads = 8;
    constexpr int kTasks = 1000;
    // One list per poster, sized before any thread starts, so tasks never resize the outer vector.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([queue = engine.MainThread(), thread, &seen, &finished] {
            for (int task = 0; task < kTasks; ++task)
                queue->Post([thread, task, &seen] { seen[thread].push_back(task); });
            ++finished;
        });
    }
    while (finished.load() < kThreads) engine.Step(0.001);
    for (std::thread& poster : posters) poster.join();
    // The last posts may land after the loop's final Step has emptied the queue but before
    // finished reads 8, so one more frame is needed to run them.
    engine.Step(0.001);
    std::vector<int> expected(kTasks);
    for (int task = 0; task < kTasks; ++task) expected[task] = task;
    for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(seen[thread], expected) << thread;
}

}  // namespace
}  // namespace platform::testing
