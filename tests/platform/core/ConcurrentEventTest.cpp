/*
 * Checks that handlers can be removed while an event is being raised, both from another thread and
 * from inside a handler.
 */
#include "platform/core/ConcurrentEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Raisers on many threads while the owner subscribes and unsubscribes: once Unsubscribe returns, the
// handler's state may go away, which the handler checks on every call.
TEST(ConcurrentEventTest, NoHandlerRunsAfterItsUnsubscribeReturned) {
    ConcurrentEvent<int> event;
    std::atomic<bool> stop{false};
    std::atomic<int> callsAfterUnsubscribe{0};
    std::vector<std::thread> raisers;
    for (int thread = 0; thread < 4; ++thread) {
        raisers.emplace_back([&] {
            while (!stop.load()) event.Raise(1);
        });
    }
    for (int round = 0; round < 2000; ++round) {
        // The handler shares ownership of the flag, so a late call would read valid memory and be
        // counted instead of crashing.
        auto alive = std::make_shared<std::atomic<bool>>(true);
        ConcurrentEvent<int>::Id id = event.Subscribe([alive, &callsAfterUnsubscribe](int) {
            if (!alive->load()) ++callsAfterUnsubscribe;
        });
        event.Unsubscribe(id);
        alive->store(false);
        // Unsubscribe resets the caller's id to 0.
        EXPECT_EQ(id, 0u);
    }
    // Must precede the joins, or the raisers would loop forever.
    stop = true;
    for (std::thread& raiser : raisers) raiser.join();
    EXPECT_EQ(callsAfterUnsubscribe.load(), 0);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(ConcurrentEventTest, AHandlerMayUnsubscribeAnotherDuringARaise) {
    ConcurrentEvent<> event;
    std::vector<int> calls;
    // Captured by reference because the first handler is created before this id is known. The
    // second raise therefore unsubscribes id 0, which must do nothing.
    ConcurrentEvent<>::Id second = 0;
    event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace platform
