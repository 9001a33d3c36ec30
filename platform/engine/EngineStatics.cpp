/*
 * Issues unique slot numbers from 0; relaxed ordering suffices, since only uniqueness matters.
 */
#include "platform/engine/EngineStatics.h"

#include <atomic>

namespace platform {

std::size_t EngineStatics::NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
