#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A count of the changes some piece of work depends on, raised by whoever makes one. A component whose
// frame callback has nothing to do until such a change sleeps on the count (Component::SleepUntil).
// Raising and reading it cost one instruction each; it may be raised from any thread.
class ChangeCount {
  public:
    ChangeCount() = default;
    // A copy (of a component holding one) starts where the original stands.
    ChangeCount(const ChangeCount& other) : count_(other.value()) {}
    ChangeCount& operator=(const ChangeCount&) = delete;

    void Note() { count_.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t value() const { return count_.load(std::memory_order_relaxed); }

  private:
    std::atomic<std::uint64_t> count_{0};
};

}  // namespace platform
