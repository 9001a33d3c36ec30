#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// A handler raising the event again, and another removing a third in the inner raise: each handler
// live at a raise's start runs once in it, a removed one no more, in either raise.
TEST(EventTest, ARaiseInsideAHandlerCallsTheLiveHandlersOnceAndRemovalsHoldInBoth) {
    Event<int> event;
    std::vector<std::string> calls;
    SubscriptionId third = 0;
    event.Subscribe([&](int value) {
        calls.push_back("a" + std::to_string(value));
        if (value == 1) event.Raise(2);
    });
    event.Subscribe([&](int value) {
        calls.push_back("b" + std::to_string(value));
        if (value == 2) event.Unsubscribe(third);
    });
    third = event.Subscribe([&](int value) { calls.push_back("c" + std::to_string(value)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EventTest, AThrowingHandlerLeavesTheEventWhole) {
    Event<> event;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    bool thrown = false;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        if (!std::exchange(thrown, true)) throw std::runtime_error("handler failed");
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
    event.Clear();
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise();
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace platform
