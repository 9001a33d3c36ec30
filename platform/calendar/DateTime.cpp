/*
 * Converts between calendar fields and a single tick count, and moves that count without leaving
 * the valid range. Whole days go through Gregorian, while the time of day is plain multiplication
 * and division. Because ticks are never negative here, truncating division by a day's ticks gives
 * the correct day number.
 */
#include "platform/calendar/DateTime.h"

#include "platform/calendar/Gregorian.h"

namespace platform {

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > Gregorian::DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    const std::int64_t days = Gregorian::DaysFromCivil(year, month, day);
    return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond);
}

// Rejects an out-of-range count, where ClampedFromTicks would move it to the nearest limit.
std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

int DateTime::Year() const {
    return static_cast<int>(Gregorian::CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year);
}

int DateTime::Month() const {
    return Gregorian::CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month;
}

int DateTime::Day() const {
    return Gregorian::CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day;
}

Weekday DateTime::DayOfWeek() const {
    // The cast relies on Weekday starting at Sunday, the same numbering Gregorian::DayOfWeek
    // returns.
    return static_cast<Weekday>(Gregorian::DayOfWeek(ticks_ / TimeSpan::kTicksPerDay));
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TimeSpan::kTicksPerDay;
    // The distance from 1 January of the same year, plus one: 1 February is 31 days on and gives
    // 32.
    return static_cast<int>(days - Gregorian::DaysFromCivil(Gregorian::CivilFromDays(days).year, 1, 1)) + 1;
}

// Compares the amount with the room left before adding, since the sum itself could overflow for a
// large argument. Every other Add method ends here.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // ticks_ lies in [0, kMaxTicks], so neither bound below can overflow.
    if (ticks > kMaxTicks - ticks_) return MaxValue();
    if (ticks < -ticks_) return MinValue();
    return DateTime(ticks_ + ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(TimeSpan::SaturatedTicks(seconds, TimeSpan::kTicksPerSecond));
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(TimeSpan::SaturatedTicks(minutes, TimeSpan::kTicksPerMinute));
}

DateTime DateTime::AddHours(double hours) const {
    return AddTicks(TimeSpan::SaturatedTicks(hours, TimeSpan::kTicksPerHour));
}

DateTime DateTime::AddDays(double days) const {
    // A day is a fixed 24 hours of ticks. No time-zone rule takes part, so the time of day is kept
    // whatever the local clock does.
    return AddTicks(TimeSpan::SaturatedTicks(days, TimeSpan::kTicksPerDay));
}

}  // namespace platform
