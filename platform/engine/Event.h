#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// Token of one subscription; 0 is never issued.
using SubscriptionId = std::uint64_t;

// A multicast notification. Raising calls the handlers subscribed at that moment, in subscription
// order, so a handler may subscribe or unsubscribe others (or itself) while it runs. An exception
// in a handler stops the raise and reaches the raiser, whose callback the engine guards.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copied component gets an event without subscribers: they subscribed to the original.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    // Unknown or already removed ids are ignored; the id is reset so a second call is harmless.
    void Unsubscribe(SubscriptionId& id) {
        if (id == 0) return;
        const SubscriptionId target = std::exchange(id, 0);
        std::erase_if(handlers_, [target](const Entry& entry) { return entry.id == target; });
    }

    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t SubscriberCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        // Snapshot the ids; a handler removed during the raise is skipped, one added is not called.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (Contains(entry.id)) entry.handler(args...);
        }
    }

  private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    bool Contains(SubscriptionId id) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> handlers_;
    SubscriptionId nextId_ = 1;
};

}  // namespace platform
