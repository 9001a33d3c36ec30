#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct NumberSymbols {
    char decimalSeparator = '.';
    char groupSeparator = ',';
};

// Number text with a culture's symbols.
//
// Formats (letters in either case, n from 0 to 99): "Fn" fixed point with n decimals (no group separators;
// "F" alone has 2), "Dn" integers with at least n digits ("D" alone: the plain integer),
// "" or "G" the shortest text that reads back to the same double (plain from 1e-4 up to 1e15, else
// "1.5E+20").
// Fixed point rounds the exact binary value of the double half away from zero: 0.125 is exact and gives
// "0.13", while 1.005 is really 1.00499999999999989... and gives "1.00". A result that rounds to zero
// carries no minus sign. NaN and infinities print as "NaN", "Infinity" and "-Infinity".
//
// Parsing accepts: white space, one optional sign ('+' or '-') right before or right after the digits,
// digits with group separators between digits of the integer part (any grouping: "1,2,3" is 123), an
// optional decimal separator with more digits, white space; at least one digit. Nothing else: no
// exponent, no currency, no parentheses. A value beyond the double range fails; one too small for a
// double reads as zero.
class NumberText {
  public:
    // nullopt for a format this class does not know (integer formats are not taken for doubles).
    static std::optional<std::string> Format(double value, std::string_view format,
                                             const NumberSymbols& symbols);
    static std::optional<std::string> FormatInteger(std::int64_t value, std::string_view format,
                                                    const NumberSymbols& symbols);
    static std::optional<double> Parse(std::string_view text, const NumberSymbols& symbols);

    // What fixed-point text with `decimals` (0 to 15) shows of `value`, as one integer: the value times
    // 10^decimals rounded as Format rounds it. Two values with the same digits have the same text, so a
    // caller can skip formatting the same text again. Nullopt where a double product cannot tell the
    // rounding for certain (within a few units in the last place of a half), beyond 2^52, and for NaN
    // and infinities.
    static std::optional<std::int64_t> FixedPointDigits(double value, int decimals);
    // The fixed-point text of such digits with `decimals` (0 to 15) places: the text Format makes of a
    // value with those digits, without working out the value's exact expansion.
    static std::string FixedPointText(std::int64_t digits, int decimals, const NumberSymbols& symbols);
};

}  // namespace platform
