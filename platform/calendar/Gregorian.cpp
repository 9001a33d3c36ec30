/*
 * Converts between calendar dates and day numbers with integer arithmetic alone, without loops
 * over years or months. Both directions shift to a calendar that starts on 1 March and split it
 * into 400-year eras. FloorDiv keeps the position inside an era non-negative for dates before the
 * origin.
 */
#include "platform/calendar/Gregorian.h"

namespace platform {

namespace {

// 0001-01-01 counted from 0000-03-01, the origin of the era arithmetic below.
constexpr std::int64_t kDayZeroFromMarchEpoch = 306;

}  // namespace

bool Gregorian::IsLeapYear(std::int64_t year) {
    return FloorMod(year, 4) == 0 && (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
}

int Gregorian::DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A bad month has no days, so a check of the form day > DaysInMonth refuses every positive day
    // in it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Years are counted from March so that the leap day ends a year; eras of 400 years repeat exactly.
std::int64_t Gregorian::DaysFromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 and
    // so on. For 0001-01-01, m is 10 and this gives 306, which the epoch constant brings to day 0.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDayZeroFromMarchEpoch;
}

CivilDate Gregorian::CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + kDayZeroFromMarchEpoch;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // The terms take out the leap days so that dividing by 365 gives the year. On the era's last
    // day, 146096 - 100 + 4 - 1 = 145999 yields year 399; without the final term it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int Gregorian::DayOfWeek(std::int64_t days) {
    // 0001-01-01 was a Monday.
    return static_cast<int>(FloorMod(days + 1, 7));
}

std::int64_t Gregorian::FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // C++ division truncates towards zero, so an inexact negative quotient is one too high: -1 /
    // 400 is 0 and becomes -1.
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? quotient - 1 : quotient;
}

std::int64_t Gregorian::FloorMod(std::int64_t value, std::int64_t divisor) {
    return value - FloorDiv(value, divisor) * divisor;
}

}  // namespace platform
