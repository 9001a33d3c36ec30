#pragma once

#include <cstdint>

namespace platform {

struct CivilDate {
    std::int64_t year;
    int month;  // 1..12
    int day;    // 1..31
};

// Proleptic Gregorian calendar arithmetic on day numbers counted from 0001-01-01 (day 0). Works for any
// day number a 64-bit tick or second count can reach, far beyond the years 1..9999 of DateTime, so that
// time-zone rules may be asked about any moment without special cases.
class Gregorian {
  public:
    static bool IsLeapYear(std::int64_t year);
    static int DaysInMonth(std::int64_t year, int month);
    static std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
    static CivilDate CivilFromDays(std::int64_t days);
    // 0 = Sunday .. 6 = Saturday.
    static int DayOfWeek(std::int64_t days);
    // Floor division and its remainder, for counts that may be negative.
    static std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor);
    static std::int64_t FloorMod(std::int64_t value, std::int64_t divisor);
};

}  // namespace platform
