#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace platform {

// A first-in-first-out queue that any thread may push to and any thread may drain. The lock lives here
// so that code above the platform takes none of its own.
template <typename T>
class ConcurrentQueue {
  public:
    void Push(T value) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }

    // Everything queued so far, in arrival order; what is pushed meanwhile stays for the next call.
    std::deque<T> TakeAll() {
        std::deque<T> taken;
        const std::lock_guard lock(mutex_);
        taken.swap(items_);
        return taken;
    }

  private:
    std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace platform
