#pragma once

#include "platform/calendar/DateText.h"
#include "platform/calendar/DateTime.h"
#include "platform/calendar/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The rules a language region uses for numbers and dates: invariant, en-US and de-DE. Cultures are
// immutable and live for the whole program; the engine keeps a pointer to the current one.
//
// Number and date rules are those of NumberText and DateText. An unknown or malformed format string is a
// bug in the caller: it is logged as an error (once per string) and the value is written in the shortest
// general form instead. No format string makes these functions throw.
class Culture {
  public:
    static const Culture& Invariant();
    // "en-US", "de-DE" (also "de_DE.UTF-8" and other case), "" / "C" / "POSIX" for invariant; else nullptr.
    static const Culture* Find(std::string_view name);

    const std::string& Name() const { return name_; }
    const NumberSymbols& Numbers() const { return numbers_; }
    const DatePattern& Dates() const { return dates_; }

    std::string Format(double value, std::string_view format) const;
    std::string FormatInteger(std::int64_t value, std::string_view format = "") const;
    // The fixed-point text of NumberText::FixedPointDigits' digits with `decimals` places: what
    // Format(value, "F<decimals>") gives for a value with those digits.
    std::string FormatFixedPoint(std::int64_t digits, int decimals) const {
        return NumberText::FixedPointText(digits, decimals, numbers_);
    }
    std::optional<double> ParseNumber(std::string_view text) const;

    std::string FormatDateTime(DateTime moment) const;
    std::optional<DateTime> ParseDateTime(std::string_view text) const;

    Culture(std::string name, NumberSymbols numbers, DatePattern dates)
        : name_(std::move(name)), numbers_(numbers), dates_(dates) {}

  private:
    std::string name_;
    NumberSymbols numbers_;
    DatePattern dates_;
};

}  // namespace platform
