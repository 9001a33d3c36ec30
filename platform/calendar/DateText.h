#pragma once

#include "platform/calendar/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a culture writes a date and time to the second.
struct DatePattern {
    enum class Order { MonthDayYear, DayMonthYear };
    Order order = Order::MonthDayYear;
    char dateSeparator = '/';
    bool padDayAndMonth = true;  // "07" rather than "7"
    bool twelveHour = false;     // "1:05:09 PM" rather than "13:05:09"
    bool padHour = true;
    std::string_view am = "AM";
    std::string_view pm = "PM";
};

// The general date-and-time text: date, one space, time with seconds; years always with four digits.
//
// Parsing accepts what Format writes and these variants: white space around the text and between date and
// time, one- or two-digit day, month, hour, minute and second, a missing time (midnight). In a
// twelve-hour pattern the AM/PM designator is optional (case-insensitive, hours 1..12 with it, 0..23
// without); other patterns take none. The year must have four digits, so no two-digit year is guessed.
// Anything else, and dates that do not exist, give nullopt.
class DateText {
  public:
    static std::string Format(DateTime moment, const DatePattern& pattern);
    static std::optional<DateTime> Parse(std::string_view text, const DatePattern& pattern);
};

}  // namespace platform
