/*
 * Keeps one flat list of pending calls and runs those that are due, each through the engine's
 * Guard. Cancelling only marks an entry, because a method run from here may cancel or add calls
 * while Run is still looping. IsPending and Run ignore marked entries, and Run erases them at its
 * end.
 */
#include "platform/engine/DelayedCalls.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <limits>

namespace platform {

void DelayedCalls::Add(Behaviour& owner, std::string_view method, double dueTime, double repeatRate) {
    calls_.push_back({&owner, std::string(method), dueTime, std::max(0.0, repeatRate)});
}

void DelayedCalls::Cancel(const Behaviour& owner, std::string_view method) {
    for (Call& call : calls_) {
        if (call.owner == &owner && call.method == method) call.cancelled = true;
    }
}

void DelayedCalls::CancelAll(const Behaviour& owner) {
    for (Call& call : calls_) {
        if (call.owner == &owner) call.cancelled = true;
    }
}

bool DelayedCalls::IsPending(const Behaviour& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.owner == &owner && call.method == method;
    });
}

void DelayedCalls::Run(double gameTime) {
    // Each pass picks the earliest due call, so calls run in due order even when one adds another.
    for (;;) {
        std::size_t next = calls_.size();
        double earliest = std::numeric_limits<double>::infinity();
        for (std::size_t index = 0; index < calls_.size(); ++index) {
            const Call& call = calls_[index];
            // The strict comparison lets the entry added first win when two are due at the same
            // time.
            if (!call.cancelled && call.due <= gameTime && call.due < earliest) {
                earliest = call.due;
                next = index;
            }
        }
        if (next == calls_.size()) break;

        Call& call = calls_[next];
        // Copied out because the method may add a call, and a list that grows would leave the
        // reference dangling.
        Behaviour* owner = call.owner;
        const std::string method = call.method;
        if (call.repeatRate > 0.0) {
            // Advanced from the due time, not from now, so missed repeats are made up: rate 0.1
            // and due 1.0 at game time 1.25 runs for 1.0, 1.1 and 1.2, leaving 1.3.
            call.due += call.repeatRate;
        } else {
            call.cancelled = true;
        }
        Engine::Current().Guard(*owner, method.c_str(), [&] { owner->CallMethod(method); });
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

}  // namespace platform
