#pragma once

#include "platform/calendar/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time of day (the game keeps local ones) as 100 ns ticks since 0001-01-01 00:00:00,
// valid from 0001-01-01 to 9999-12-31 23:59:59.9999999. Every value is in range: construction from parts
// is checked (nullopt on a bad part) and all arithmetic saturates at MinValue and MaxValue, so game code
// adding minutes to any moment gets a valid moment back. The default value is MinValue.
class DateTime {
  public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static std::optional<DateTime> FromTicks(std::int64_t ticks);
    // Clamps the ticks into the valid range.
    static constexpr DateTime ClampedFromTicks(std::int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks));
    }
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    Weekday DayOfWeek() const;
    // 1..366.
    int DayOfYear() const;

    // Midnight at the start of the same day.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks_ % TimeSpan::kTicksPerDay); }

    // Fractional amounts are rounded to the nearest tick; results saturate at MinValue and MaxValue.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan::FromTicks(a.ticks_ - b.ticks_); }
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

  private:
    explicit constexpr DateTime(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

}  // namespace platform
