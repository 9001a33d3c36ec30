/*
 * Writes and reads date-and-time text in the field order and style of a DatePattern. Format
 * appends the fields one after another. Parse walks the text once with a Scanner, gives up at the
 * first piece that does not fit, and leaves the range checks on the collected fields to
 * DateTime::FromParts.
 */
#include "platform/calendar/DateText.h"

#include <string>

namespace platform {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Pads with leading zeros but never cuts: year 33 with four digits becomes "0033", while 12 with a
// minimum of one stays "12".
void AppendNumber(std::string& text, int value, int minDigits) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(minDigits)) {
        text.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    text += digits;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// A cursor over the text that moves forward only. A failed Accept leaves it in place, but a failed
// Number may already have consumed digits, so the caller must stop there and not try another
// reading.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // Skips white space; true when there was some.
    bool SkipSpace() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
        return pos_ > start;
    }
    bool Accept(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Between minDigits and maxDigits digits.
    std::optional<int> Number(int minDigits, int maxDigits) {
        int value = 0;
        int count = 0;
        while (!AtEnd() && IsDigit(text_[pos_]) && count < maxDigits) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        // A digit left over after maxDigits is a failure too. Otherwise "123" read with a limit of
        // two would yield 12 and leave the 3 for the next field.
        if (count < minDigits || (!AtEnd() && IsDigit(text_[pos_]))) return std::nullopt;
        return value;
    }
    std::string_view Rest() const { return text_.substr(pos_); }
    void SkipToEnd() { pos_ = text_.size(); }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string DateText::Format(DateTime moment, const DatePattern& pattern) {
    const int dayMonthDigits = pattern.padDayAndMonth ? 2 : 1;
    std::string text;
    const bool monthFirst = pattern.order == DatePattern::Order::MonthDayYear;
    AppendNumber(text, monthFirst ? moment.Month() : moment.Day(), dayMonthDigits);
    text += pattern.dateSeparator;
    AppendNumber(text, monthFirst ? moment.Day() : moment.Month(), dayMonthDigits);
    text += pattern.dateSeparator;
    AppendNumber(text, moment.Year(), 4);
    text += ' ';
    int hour = moment.Hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1. The designator below therefore has to
    // look at the original hour.
    if (pattern.twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
    AppendNumber(text, hour, pattern.padHour ? 2 : 1);
    text += ':';
    AppendNumber(text, moment.Minute(), 2);
    text += ':';
    AppendNumber(text, moment.Second(), 2);
    if (pattern.twelveHour) {
        text += ' ';
        text += moment.Hour() < 12 ? pattern.am : pattern.pm;
    }
    return text;
}

std::optional<DateTime> DateText::Parse(std::string_view text, const DatePattern& pattern) {
    Scanner scanner(text);
    scanner.SkipSpace();
    const auto first = scanner.Number(1, 2);
    if (!first || !scanner.Accept(pattern.dateSeparator)) return std::nullopt;
    const auto second = scanner.Number(1, 2);
    if (!second || !scanner.Accept(pattern.dateSeparator)) return std::nullopt;
    const auto year = scanner.Number(4, 4);
    if (!year) return std::nullopt;
    const bool monthFirst = pattern.order == DatePattern::Order::MonthDayYear;
    const int month = monthFirst ? *first : *second;
    const int day = monthFirst ? *second : *first;

    int hour = 0, minute = 0, secondOfMinute = 0;
    // Whether a space was seen matters only if more text follows: "5/7/2024 " is a plain date at
    // midnight, while "5/7/2024x" is refused.
    const bool spaced = scanner.SkipSpace();
    if (!scanner.AtEnd()) {
        if (!spaced) return std::nullopt;
        const auto h = scanner.Number(1, 2);
        if (!h || !scanner.Accept(':')) return std::nullopt;
        const auto m = scanner.Number(1, 2);
        if (!m) return std::nullopt;
        // Seconds may be left out, which gives 0, but a second colon must be followed by digits.
        // "13:05" is accepted and "13:05:" is not.
        std::optional<int> s = 0;
        if (scanner.Accept(':')) s = scanner.Number(1, 2);
        if (!s) return std::nullopt;
        hour = *h;
        minute = *m;
        secondOfMinute = *s;

        scanner.SkipSpace();
        if (!scanner.AtEnd()) {
            // Trailing text can only be a designator, so it is an error in a pattern without one.
            // No space is needed before it: "1:05PM" is read like "1:05 PM".
            if (!pattern.twelveHour) return std::nullopt;
            std::string_view designator = scanner.Rest();
            while (!designator.empty() && IsSpace(designator.back())) designator.remove_suffix(1);
            const bool isPm = EqualsIgnoringCase(designator, pattern.pm);
            if (!isPm && !EqualsIgnoringCase(designator, pattern.am)) return std::nullopt;
            if (hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12 and 1 PM gives 13.
            hour = hour % 12 + (isPm ? 12 : 0);
            scanner.SkipToEnd();
        }
    }
    // Up to here the fields were only counted in digits. Day 31 of February, hour 24 or minute 60
    // become nullopt in this call.
    return DateTime::FromParts(*year, month, day, hour, minute, secondOfMinute);
}

}  // namespace platform
