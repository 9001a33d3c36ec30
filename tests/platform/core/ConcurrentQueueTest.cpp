/*
 * Checks a queue that hands its items to a callback in batches: a drain takes what is queued when
 * it starts, and what is pushed meanwhile waits for another drain. The first four tests run on one
 * thread and cover order, nested drains, item lifetime and a throwing handler. The last one races
 * four pushers against two drainers, then joins the threads and adds up what both drainers saw.
 */
#include "platform/core/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::vector<int> DrainAll(ConcurrentQueue<int>& queue) {
    std::vector<int> drained;
    queue.Drain([&drained](int item) { drained.push_back(item); });
    return drained;
}

TEST(ConcurrentQueueTest, ItemsComeOutInArrivalOrderAndWhatAHandlerPushesWaitsForTheNextDrain) {
    ConcurrentQueue<int> queue;
    for (int item = 1; item <= 3; ++item) queue.Push(item);
    std::vector<int> drained;
    queue.Drain([&](int item) {
        drained.push_back(item);
        // The push comes while the batch 1, 2, 3 is being handed out, so 20 must be missing from
        // this drain and turn up alone in the next.
        if (item == 2) queue.Push(20);
    });
    EXPECT_EQ(drained, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DrainAll(queue), (std::vector<int>{20}));
    EXPECT_TRUE(DrainAll(queue).empty());
    // Batches of every size after that, through the reused storage.
    for (int size = 5; size >= 0; --size) {
        std::vector<int> pushed(static_cast<std::size_t>(size));
        // With size 3 the values are 0, 3 and 6, so a leftover from the batch of 4 (0, 4, 8, 12)
        // would show; size 0 ends with a drain of nothing.
        for (int item = 0; item < size; ++item)
            queue.Push(pushed[static_cast<std::size_t>(item)] = item * size);
        EXPECT_EQ(DrainAll(queue), pushed) << size;
    }
}

TEST(ConcurrentQueueTest, ADrainInsideAHandlerTakesOnlyWhatWasPushedSince) {
    ConcurrentQueue<int> queue;
    queue.Push(1);
    queue.Push(2);
    std::vector<int> outer;
    std::vector<int> inner;
    queue.Drain([&](int item) {
        outer.push_back(item);
        // Item 1 alone starts the inner drain, while item 2 of the outer batch is still to come;
        // the inner drain must not take it.
        if (item != 1) return;
        queue.Push(5);
        inner = DrainAll(queue);
    });
    EXPECT_EQ(outer, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner, (std::vector<int>{5}));
    queue.Push(7);
    EXPECT_EQ(DrainAll(queue), (std::vector<int>{7}));
}

TEST(ConcurrentQueueTest, AnItemLivesUntilItsWholeBatchIsHandledAndNoLonger) {
    ConcurrentQueue<std::shared_ptr<int>> queue;
    auto first = std::make_shared<int>(1);
    // The weak pointer watches without owning, and moving `first` into the queue leaves the test
    // no owner of its own.
    const std::weak_ptr<int> watch = first;
    queue.Push(std::move(first));
    queue.Push(std::make_shared<int>(2));
    bool firstAliveAtTheSecond = false;
    queue.Drain([&](const std::shared_ptr<int>& item) {
        if (*item == 2) firstAliveAtTheSecond = !watch.expired();
    });
    EXPECT_TRUE(firstAliveAtTheSecond);
    EXPECT_TRUE(watch.expired());
}

TEST(ConcurrentQueueTest, AThrowingHandlerDropsTheRestOfItsBatchAndTheQueueGoesOn) {
    ConcurrentQueue<int> queue;
    for (int item = 1; item <= 3; ++item) queue.Push(item);
    std::vector<int> drained;
    EXPECT_THROW(queue.Drain([&](int item) {
        drained.push_back(item);
        // Item 3 belongs to the batch already taken, so it is lost with the throw and must not
        // show up beside 4 later.
        if (item == 2) throw std::runtime_error("handler failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(drained, (std::vector<int>{1, 2}));
    queue.Push(4);
    EXPECT_EQ(DrainAll(queue), (std::vector<int>{4}));
}

// Pushers and two drainers racing: every item comes out exactly once, and each drainer sees each
// pusher's items in the order they were pushed.
TEST(ConcurrentQueueTest, ManyPushersAndTwoDrainersLoseAndRepeatNothing) {
    constexpr int kPushers = 4;
    constexpr int kItems = 5000;
    ConcurrentQueue<std::pair<int, int>> queue;
    std::atomic<int> finished{0};
    std::vector<std::thread> pushers;
    for (int pusher = 0; pusher < kPushers; ++pusher) {
        pushers.emplace_back([&queue, &finished, pusher] {
            for (int item = 0; item < kItems; ++item) queue.Push({pusher, item});
            // Counted after the pusher's last push, so a drainer that reads 4 knows no push is
            // still to come.
            ++finished;
        });
    }
    std::vector<std::vector<std::pair<int, int>>> seen(2);
    std::vector<std::thread> drainers;
    for (auto& drained : seen) {
        drainers.emplace_back([&queue, &finished, &drained] {
            const auto take = [&drained](const std::pair<int, int>& item) { drained.push_back(item); };
            while (finished.load() < kPushers) queue.Drain(take);
            // Picks up what was pushed between the loop's last drain and the final count.
            queue.Drain(take);
        });
    }
    for (std::thread& pusher : pushers) pusher.join();
    for (std::thread& drainer : drainers) drainer.join();
    std::vector<std::vector<int>> all(kPushers);
    for (const auto& drained : seen) {
        // Starts at -1 so that item 0 passes the strict comparison, and starts afresh for each
        // drainer because order holds within one drainer's view, not across the two.
        std::vector<int> last(kPushers, -1);
        for (const auto& [pusher, item] : drained) {
            EXPECT_LT(last[static_cast<std::size_t>(pusher)], item);
            last[static_cast<std::size_t>(pusher)] = item;
            all[static_cast<std::size_t>(pusher)].push_back(item);
        }
    }
    std::vector<int> expected(kItems);
    for (int item = 0; item < kItems; ++item) expected[static_cast<std::size_t>(item)] = item;
    for (auto& items : all) {
        // A pusher's items are split between the drainers, so they are sorted first; equality with
        // 0 to 4999 then rules out both a lost and a repeated item.
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace platform
