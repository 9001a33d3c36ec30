#pragma once

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// A first-in-first-out queue that any thread may push to and any thread may drain. The lock lives here
// so that code above the platform takes none of its own. Draining is polled every frame, so the queue
// keeps the storage of what it handed out and reuses it: once it has held its largest batch, neither
// pushing nor draining allocates. A drain of an empty queue, the usual case, takes no lock.
template <typename T>
class ConcurrentQueue {
  public:
    void Push(T value) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
        queued_.store(true, std::memory_order_release);
    }

    // Hands everything queued so far to `handle`, one item at a time in arrival order, outside the lock;
    // what is pushed meanwhile (by `handle` too) stays for the next call. The items are destroyed once
    // all are handled. If `handle` throws, the items not yet handled are dropped.
    template <typename Handle>
    void Drain(Handle&& handle) {
        // A push that this misses is seen by the next call, as one made just after the lock would be.
        if (!queued_.load(std::memory_order_acquire)) return;
        std::vector<T> batch;
        {
            const std::lock_guard lock(mutex_);
            if (items_.empty()) return;
            batch.swap(items_);
            items_.swap(spare_);
            queued_.store(false, std::memory_order_relaxed);
        }
        for (T& item : batch) handle(item);
        batch.clear();
        const std::lock_guard lock(mutex_);
        if (batch.capacity() > spare_.capacity()) spare_.swap(batch);
    }

  private:
    std::mutex mutex_;
    std::vector<T> items_;
    std::vector<T> spare_;  // emptied storage of an earlier batch, for the pushes after the next drain
    std::atomic<bool> queued_{false};  // items_ holds something (written under the lock)
};

}  // namespace platform
