#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {

// Hands the latest value from one writer thread to one reader thread without locks: three slots, the
// writer fills its own and swaps it with the middle one, the reader swaps the middle one for its own
// when a fresh value waits there. Neither side ever waits for the other, which an audio callback needs.
// Values the reader never took are overwritten: only the latest counts.
template <typename T>
class LatestValue {
  public:
    // The writer's slot, to fill before Publish.
    T& back() { return slots_[back_]; }
    void Publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Takes the latest published value, if one arrived since the last call; then front() reads it.
    bool TakeLatest() {
        if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0) return false;
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    const T& front() const { return slots_[front_]; }

  private:
    static constexpr std::uint8_t kIndex = 0x3;
    static constexpr std::uint8_t kFresh = 0x4;

    std::array<T, 3> slots_{};
    std::uint8_t back_ = 0;   // the writer's
    std::uint8_t front_ = 1;  // the reader's
    std::atomic<std::uint8_t> middle_{2};
};

}  // namespace platform
