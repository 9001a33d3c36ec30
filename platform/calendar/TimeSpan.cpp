/*
 * Converts floating-point counts of seconds, minutes, hours and days to 100 ns ticks through one
 * shared helper that rounds and clamps.
 */
#include "platform/calendar/TimeSpan.h"

#include <cmath>
#include <limits>

namespace platform {

std::int64_t TimeSpan::SaturatedTicks(double units, std::int64_t ticksPerUnit) {
    if (std::isnan(units)) return 0;
    const double ticks = std::round(units * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Both limits must be tested before the cast, because casting a double outside the 64-bit
    // range is undefined behaviour. Infinities are caught here as well.
    if (ticks >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (ticks <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ticks);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(SaturatedTicks(seconds, kTicksPerSecond));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(SaturatedTicks(minutes, kTicksPerMinute));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(SaturatedTicks(hours, kTicksPerHour));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(SaturatedTicks(days, kTicksPerDay));
}

}  // namespace platform
