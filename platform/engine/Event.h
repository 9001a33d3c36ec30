#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Token of one subscription; 0 is never issued.
using SubscriptionId = std::uint64_t;

// A multicast notification. Raising calls the handlers subscribed at that moment, in subscription
// order, so a handler may subscribe or unsubscribe others (or itself) while it runs, or raise the
// event again. An exception in a handler stops the raise and reaches the raiser, whose callback the
// engine guards.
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
        handlers_.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return id;
    }

    // Unknown or already removed ids are ignored; the id is reset so a second call is harmless.
    void Unsubscribe(SubscriptionId& id) {
        if (id == 0) return;
        const SubscriptionId target = std::exchange(id, 0);
        for (const auto& entry : handlers_) {
            if (entry->id == target) Remove(*entry);
        }
        Compact();
    }

    bool HasSubscribers() const { return SubscriberCount() > 0; }
    std::size_t SubscriberCount() const { return handlers_.size() - removed_; }
    void Clear() {
        for (const auto& entry : handlers_) Remove(*entry);
        Compact();
    }

    // Handlers removed during the raise are skipped and handlers added are not called. Removed entries
    // leave the list only once the outermost raise is over, so the one running stays in place and a
    // raise copies nothing.
    void Raise(Args... args) const {
        if (!HasSubscribers()) return;
        const RaiseScope scope(*this);
        const std::size_t count = handlers_.size();
        for (std::size_t index = 0; index < count; ++index) {
            const Entry& entry = *handlers_[index];
            if (entry.id != 0) entry.handler(args...);
        }
    }

  private:
    struct Entry {
        SubscriptionId id;  // 0 once removed
        Handler handler;
    };
    struct RaiseScope {
        explicit RaiseScope(const Event& raised) : event(raised) { ++event.raising_; }
        ~RaiseScope() {
            --event.raising_;
            event.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        const Event& event;
    };

    void Remove(Entry& entry) {
        if (entry.id == 0) return;
        entry.id = 0;
        ++removed_;
    }
    void Compact() const {
        if (raising_ > 0 || removed_ == 0) return;
        std::erase_if(handlers_, [](const auto& entry) { return entry->id == 0; });
        removed_ = 0;
    }

    mutable std::vector<std::unique_ptr<Entry>> handlers_;
    mutable std::size_t removed_ = 0;
    mutable int raising_ = 0;
    SubscriptionId nextId_ = 1;
};

}  // namespace platform
