#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The offset east of UTC in force at some moment, and whether it is daylight-saving time.
struct LocalTimeType {
    std::int32_t utcOffsetSeconds = 0;
    bool isDst = false;
    friend bool operator==(const LocalTimeType&, const LocalTimeType&) = default;
};

// A POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3": a standard offset and optionally a daylight
// offset with yearly start and end rules (Jn, n or Mm.w.d, each with a time of day that may be negative
// or beyond 24 h). Zone files carry one as their footer for all moments after their last transition.
// A daylight name without rules takes the rule M3.2.0,M11.1.0.
class PosixTzRule {
  public:
    static std::optional<PosixTzRule> Parse(std::string_view text);

    // secondsSinceEpoch counts UTC seconds from 0001-01-01 00:00:00; any value is accepted.
    LocalTimeType At(std::int64_t secondsSinceEpoch) const;

    struct DateRule {
        enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay } kind = Kind::MonthWeekDay;
        int day = 0;    // Jn: 1..365; n: 0..365; Mm.w.d: weekday 0..6 (Sunday 0)
        int month = 0;  // Mm.w.d only
        int week = 0;   // Mm.w.d only, 1..5 where 5 is the last
        std::int32_t timeSeconds = 2 * 3600;
    };

  private:
    // Local seconds since the epoch at which the rule's day and time fall in the given year.
    static std::int64_t LocalMoment(const DateRule& rule, std::int64_t year);

    LocalTimeType standard_;
    std::optional<LocalTimeType> daylight_;
    DateRule start_;
    DateRule end_;
};

}  // namespace platform
