#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// A multicast notification that may be raised on any thread. Raising calls the handlers while holding
// the event's lock, so once Unsubscribe returns no call of that handler is running or will start: an
// owner can unsubscribe in its destruction and be gone safely. Handlers run on the raising thread and
// must be short; one may (un)subscribe on the same event from inside a raise.
template <typename... Args>
class ConcurrentEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;  // 0 is never issued

    ConcurrentEvent() = default;
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    Id Subscribe(Handler handler) {
        const std::lock_guard lock(mutex_);
        const Id id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    // Unknown or already removed ids are ignored; the id is reset so a second call is harmless.
    void Unsubscribe(Id& id) {
        if (id == 0) return;
        const Id target = std::exchange(id, 0);
        const std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [target](const Entry& entry) { return entry.id == target; });
    }

    bool HasSubscribers() const {
        const std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }

    void Raise(Args... args) const {
        const std::lock_guard lock(mutex_);
        if (handlers_.empty()) return;
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            const bool stillSubscribed = std::any_of(handlers_.begin(), handlers_.end(),
                                                     [&](const Entry& live) { return live.id == entry.id; });
            if (stillSubscribed) entry.handler(args...);
        }
    }

  private:
    struct Entry {
        Id id;
        Handler handler;
    };

    mutable std::recursive_mutex mutex_;
    std::vector<Entry> handlers_;
    Id nextId_ = 1;
};

}  // namespace platform
