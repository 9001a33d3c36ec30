/*
 * Supplies the current UTC moment: the one set by hand if present, otherwise the system clock's
 * count since 1970 shifted onto the tick scale that starts in year 1.
 */
#include "platform/calendar/LocalClock.h"

#include <chrono>

namespace platform {

namespace {

// 1970-01-01 counted in ticks from 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

DateTime LocalClock::UtcNow() const {
    return manualUtc_ ? *manualUtc_ : SystemUtcNow();
}

DateTime LocalClock::SystemUtcNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceUnixEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Adding through AddTicks saturates where a plain sum might overflow.
    return DateTime::MinValue().AddTicks(kUnixEpochTicks).AddTicks(sinceUnixEpoch);
}

}  // namespace platform
