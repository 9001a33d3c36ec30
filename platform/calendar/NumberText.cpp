/*
 * Turns doubles and integers into text with a culture's decimal separator and reads such text
 * back. ReadFormat checks the format string first; Format then goes to FormatFixed, which rounds
 * decimal digits by hand, or to FormatShortest, which rearranges the shortest scientific form.
 * Parse rewrites its input into a plain digit string before converting it. FixedPointDigits and
 * FixedPointText split fixed-point output into a cheap numeric step and a text step, and the
 * numeric step gives up where its rounding could differ from FormatFixed's.
 */
#include "platform/calendar/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

constexpr int kMaxPrecision = 99;

struct FormatSpec {
    char kind = 'G';
    int precision = -1;  // -1: none given
};

// An empty format yields the default request, the shortest form. Nullopt means the format is
// unknown or malformed; whether a known kind suits the value is left to the caller.
std::optional<FormatSpec> ReadFormat(std::string_view format) {
    if (format.empty()) return FormatSpec{};
    FormatSpec request;
    request.kind = static_cast<char>(format.front() & ~0x20);  // upper case for letters
    if (request.kind != 'F' && request.kind != 'D' && request.kind != 'G') return std::nullopt;
    if (format.size() > 1) {
        int precision = 0;
        const auto [end, error] =
            std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        // from_chars accepts a minus sign, so "F-1" parses and has to be refused by range. The end
        // check refuses trailing characters such as "F2x", and "G" takes no digits at all.
        if (error != std::errc{} || end != format.data() + format.size() || precision < 0 ||
            precision > kMaxPrecision || request.kind == 'G') {
            return std::nullopt;
        }
        request.precision = precision;
    }
    return request;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal places the exact expansion of a finite double needs: a value m * 2^e with odd m and e < 0
// has exactly -e of them.
int ExactDecimalPlaces(double magnitude) {
    // Zero has to leave early: its mantissa has no set bit, so the loop below would never end.
    if (magnitude == 0.0) return 0;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // A double has 53 significant bits, so scaling the fraction by 2^53 gives an exact integer.
    // For 0.125, frexp gives 0.5 and -2; the mantissa 2^52 with exponent -55 reduces to 1 with
    // exponent -3, hence 3 places.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return exponent < 0 ? -exponent : 0;
}

std::string FormatFixed(double value, int precision, char decimalSeparator) {
    const double magnitude = std::fabs(value);
    const int exactPlaces = ExactDecimalPlaces(magnitude);
    // The exact expansion (at least one more place than asked), then rounding half away from zero by hand:
    // a next digit of 5 or more means at least half a unit, since the expansion is exact. The expansion
    // has at most 309 whole and 1074 + 1 (or kMaxPrecision + 1) decimal places: it fits the stack.
    const int places = std::max(exactPlaces, precision + 1);
    std::array<char, 1500> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                      std::chars_format::fixed, places);
    // At least one decimal place was requested, so there is a '.' to find and a digit at `end` to
    // round on, even with precision 0.
    const auto point = static_cast<std::size_t>(std::find(digits.data(), result.ptr, '.') - digits.data());
    // For 0.125 with two decimals the digits are "0.125", point is 1 and end is 4; the '5' there
    // carries into the '2' and gives "0.13".
    const std::size_t end = point + 1 + static_cast<std::size_t>(precision);  // past the kept decimals
    bool carry = digits[end] >= '5';
    // The carry moves left through nines and skips the point. If it is still set after the first
    // digit, a new leading 1 is needed: 9.5 with no decimals becomes "0" here and "10" below.
    for (std::size_t i = end; carry && i-- > 0;) {
        if (digits[i] == '.') continue;
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    const std::string_view whole(digits.data(), point);
    const std::string_view fraction(digits.data() + point + 1, static_cast<std::size_t>(precision));
    // Judged on the rounded digits, so -0.004 with two decimals gives "0.00". A leftover carry
    // means a leading 1, which is not zero even though the kept digits are.
    const bool isZero = !carry && whole.find_first_not_of('0') == std::string_view::npos &&
                        fraction.find_first_not_of('0') == std::string_view::npos;
    std::string text;
    if (value < 0 && !isZero) text += '-';
    if (carry) text += '1';
    text += whole;
    if (precision > 0) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

// Without a precision, to_chars yields the fewest digits that read back to the same double. They
// are split into bare digits and an exponent, and only the layout is decided here, so no rounding
// takes place.
std::string FormatShortest(double value, char decimalSeparator) {
    // Negative zero compares equal too and therefore prints without a sign.
    if (value == 0.0) return "0";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string mantissa;
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') mantissa += c;
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so that is skipped, while a '-' is kept and
    // parsed.
    const std::string_view exponentText = scientific.substr(e + (scientific[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string text = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            text += "0";
            text += decimalSeparator;
            // The exponent fixes the zeros after the separator: 0.00123 has digits "123" and
            // exponent -3, so two zeros go in between.
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += mantissa;
        } else {
            const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
            // Digits that end before the units place are filled up with zeros: 1200 is "12" with
            // exponent 3 and gets two. Otherwise the separator falls inside them: 12.5 is "125"
            // with exponent 1, split after two digits.
            if (mantissa.size() <= wholeDigits) {
                text += mantissa;
                text.append(wholeDigits - mantissa.size(), '0');
            } else {
                text += mantissa.substr(0, wholeDigits);
                text += decimalSeparator;
                text += mantissa.substr(wholeDigits);
            }
        }
        return text;
    }
    text += mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        text += decimalSeparator;
        text += mantissa.substr(1);
    }
    const int absExponent = std::abs(exponent);
    text += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits, as in "1E-05".
    if (absExponent < 10) text += '0';
    text += std::to_string(absExponent);
    return text;
}

}  // namespace

std::optional<std::string> NumberText::Format(double value, std::string_view format,
                                              const NumberSymbols& symbols) {
    const auto request = ReadFormat(format);
    // The format is checked before the special values, so a bad format fails for NaN and
    // infinities as well.
    if (!request || request->kind == 'D') return std::nullopt;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (request->kind == 'F')
        return FormatFixed(value, request->precision < 0 ? 2 : request->precision, symbols.decimalSeparator);
    return FormatShortest(value, symbols.decimalSeparator);
}

std::optional<std::string> NumberText::FormatInteger(std::int64_t value, std::string_view format,
                                                     const NumberSymbols& symbols) {
    const auto request = ReadFormat(format);
    if (!request) return std::nullopt;
    // The magnitude in unsigned arithmetic, so that the smallest int64 has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // "D" without digits asks for no minimum.
    if (request->kind == 'D' && request->precision > 0 &&
        digits.size() < static_cast<std::size_t>(request->precision)) {
        // Padding goes in before the sign is added, so the precision counts digits only: -5 with
        // "D3" gives "-005".
        digits.insert(0, static_cast<std::size_t>(request->precision) - digits.size(), '0');
    }
    std::string text = value < 0 ? "-" + digits : digits;
    // An integer has no fraction to round, so the decimals are plain zeros: 7 with "F" gives
    // "7.00".
    if (request->kind == 'F') {
        const int precision = request->precision < 0 ? 2 : request->precision;
        if (precision > 0) {
            text += symbols.decimalSeparator;
            text.append(static_cast<std::size_t>(precision), '0');
        }
    }
    return text;
}

std::optional<double> NumberText::Parse(std::string_view text, const NumberSymbols& symbols) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin == end) return std::nullopt;

    bool negative = false;
    bool hasLeadingSign = false;
    if (text[begin] == '-' || text[begin] == '+') {
        negative = text[begin] == '-';
        hasLeadingSign = true;
        ++begin;
    }
    // The length check covers a lone sign, which has already been consumed. "5-" reads as -5,
    // while "-5-" is refused. White space between sign and digits is not trimmed, so the loop
    // below rejects it.
    if (end > begin && (text[end - 1] == '-' || text[end - 1] == '+')) {
        if (hasLeadingSign) return std::nullopt;
        negative = text[end - 1] == '-';
        --end;
    }

    // Canonical text for from_chars: digits, '.', digits.
    std::string canonical;
    bool seenPoint = false;
    bool anyDigit = false;
    bool nonZeroWhole = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            canonical += c;
            anyDigit = true;
            // Remembers whether the value is at least 1, which later tells overflow from
            // underflow.
            nonZeroWhole |= !seenPoint && c != '0';
        } else if (c == symbols.groupSeparator && !seenPoint && i > begin && IsDigit(text[i - 1]) &&
                   i + 1 < end && IsDigit(text[i + 1])) {
            continue;
        } else if (c == symbols.decimalSeparator && !seenPoint) {
            seenPoint = true;
            canonical += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone sign or separator; ".5" and "5." both pass.
    if (!anyDigit) return std::nullopt;

    double value = 0.0;
    const auto [ptr, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value,
                                              std::chars_format::fixed);
    // The whole canonical text has to be consumed; a partial read counts as a failure.
    if (ptr != canonical.data() + canonical.size()) return std::nullopt;
    // from_chars reports the same error for too large and too small. A nonzero whole digit can
    // only mean too large, which fails; without one the value is a tiny fraction and reads as
    // zero.
    if (error == std::errc::result_out_of_range) {
        if (nonZeroWhole) return std::nullopt;
        value = 0.0;
    } else if (error != std::errc{}) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> NumberText::FixedPointDigits(double value, int decimals) {
    static constexpr std::array<double, 16> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()) || !std::isfinite(value))
        return std::nullopt;
    const double scaled = std::abs(value) * kPowersOfTen[static_cast<std::size_t>(decimals)];
    // Written as a negated "less than" bound so that a product that overflowed to infinity is
    // refused too. Below 2^52 a double can still hold a fraction, and the whole part fits int64.
    if (!(scaled < 0x1p52)) return std::nullopt;
    // The product is within half a unit in its last place of the exact one, so only a fraction that
    // close to one half leaves the rounding open.
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The tolerance grows with the product, as its rounding error does. 1.236 with two decimals
    // scales to about 123.6 and gives 124, but 0.125 scales to 12.5 and returns nullopt, although
    // FormatFixed can settle it from the exact digits.
    if (std::abs(fraction - 0.5) <= scaled * 0x1p-50) return std::nullopt;
    const auto digits = static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    // A value that rounds to zero shows no sign.
    return value < 0.0 ? -digits : digits;
}

std::string NumberText::FixedPointText(std::int64_t digits, int decimals, const NumberSymbols& symbols) {
    // The magnitude in unsigned arithmetic, so that the smallest int64 has one too.
    const std::uint64_t magnitude =
        digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
    std::string text = std::to_string(magnitude);
    const auto places = static_cast<std::size_t>(std::clamp(decimals, 0, 15));
    // At least one whole digit, as "0.05".
    if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
    // With 5 and two places the text is now "005", and the separator goes in before the last two
    // digits: "0.05". The sign is added last because the padding and this position count digits
    // only.
    if (places > 0) text.insert(text.size() - places, 1, symbols.decimalSeparator);
    // Digits of a value that shows as zero are 0, and 0 has no sign.
    if (digits < 0) text.insert(0, 1, '-');
    return text;
}

}  // namespace platform
