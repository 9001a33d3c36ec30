#pragma once

#include <compare>
#include <cstdint>

namespace platform {

// A signed length of time in 100 ns ticks. The difference of any two DateTimes fits; conversions from
// doubles saturate at the ends of the 64-bit range (NaN gives zero), so nothing here can overflow.
class TimeSpan {
  public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr std::int64_t Ticks() const { return ticks_; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }

    // Components, truncated toward zero and carrying the sign: 1 day 3:04:05 gives 1, 3, 4, 5.
    std::int64_t Days() const { return ticks_ / kTicksPerDay; }
    int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // Ticks for a count of some unit, rounded to the nearest tick and saturated; NaN gives zero.
    static std::int64_t SaturatedTicks(double units, std::int64_t ticksPerUnit);

  private:
    explicit constexpr TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

}  // namespace platform
