/*
 * Reads the text of a POSIX TZ rule into offsets and yearly change dates, and tells which offset
 * holds at a given UTC second. A cursor walks the text once from left to right; its readers
 * consume what they recognise and signal bad text by a false or empty result, on which the whole
 * parse is given up. A lookup keeps no state: it finds the year of the moment asked for, puts that
 * year's two changes on the UTC scale and checks on which side of them the moment lies.
 */
#include "platform/calendar/PosixTzRule.h"

#include "platform/calendar/Gregorian.h"

#include <cctype>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Holds only a view, so the text must outlive it. A reader that fails may leave the position in
// the middle of an item; there is no way back, so callers must stop at the first failure.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Accept(char c) {
        // Peek gives '\0' at the end, so without the AtEnd test Accept('\0') would step past the
        // text.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }

    // "EST" (three or more letters) or "<+0330>" (quoted, letters, digits and signs).
    bool Name() {
        if (Accept('<')) {
            std::size_t length = 0;
            while (!AtEnd() &&
                   (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '+' || Peek() == '-')) {
                ++pos_;
                ++length;
            }
            // The brackets do not count towards the three characters: "<+03>" is just long enough.
            return length >= 3 && Accept('>');
        }
        std::size_t length = 0;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek()))) {
            ++pos_;
            ++length;
        }
        return length >= 3;
    }

    std::optional<int> Number(int maxValue) {
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Peek() - '0');
            // Testing after each digit, not at the end, keeps the value below ten times the limit
            // plus ten, so a long run of digits cannot overflow.
            if (value > maxValue) return std::nullopt;
            ++pos_;
        }
        return value;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<std::int32_t> Duration(int maxHours) {
        int sign = 1;
        if (Accept('-')) {
            sign = -1;
        } else {
            Accept('+');
        }
        const auto hours = Number(maxHours);
        if (!hours) return std::nullopt;
        std::int32_t seconds = *hours * 3600;
        if (Accept(':')) {
            const auto minutes = Number(59);
            if (!minutes) return std::nullopt;
            seconds += *minutes * 60;
            if (Accept(':')) {
                const auto secs = Number(59);
                if (!secs) return std::nullopt;
                seconds += *secs;
            }
        }
        // The sign covers minutes and seconds too: "-3:30" is -(10800 + 1800) = -12600.
        return sign * seconds;
    }

    // "M10.5.0/3" gives month 10, week 5, day 0 and 10800 seconds; without the "/" part the
    // default time of 02:00 stays.
    std::optional<PosixTzRule::DateRule> Date() {
        PosixTzRule::DateRule rule;
        if (Accept('M')) {
            const auto month = Number(12);
            if (!month || *month < 1 || !Accept('.')) return std::nullopt;
            const auto week = Number(5);
            if (!week || *week < 1 || !Accept('.')) return std::nullopt;
            const auto weekday = Number(6);
            if (!weekday) return std::nullopt;
            rule.kind = PosixTzRule::DateRule::Kind::MonthWeekDay;
            rule.month = *month;
            rule.week = *week;
            rule.day = *weekday;
        } else if (Accept('J')) {
            const auto day = Number(365);
            if (!day || *day < 1) return std::nullopt;
            rule.kind = PosixTzRule::DateRule::Kind::JulianNoLeap;
            rule.day = *day;
        } else {
            const auto day = Number(365);
            if (!day) return std::nullopt;
            rule.kind = PosixTzRule::DateRule::Kind::ZeroBasedDay;
            rule.day = *day;
        }
        if (Accept('/')) {
            // Times up to 167 h either way, as zone files of version 3 and later allow.
            const auto time = Duration(167);
            if (!time) return std::nullopt;
            rule.timeSeconds = *time;
        }
        return rule;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<PosixTzRule> PosixTzRule::Parse(std::string_view text) {
    Cursor cursor(text);
    PosixTzRule rule;
    if (!cursor.Name()) return std::nullopt;
    // POSIX offsets count west of UTC; ours count east.
    const auto standardWest = cursor.Duration(24);
    if (!standardWest) return std::nullopt;
    rule.standard_ = {-*standardWest, false};
    if (cursor.AtEnd()) return rule;

    if (!cursor.Name()) return std::nullopt;
    // Daylight time is one hour ahead unless the text gives its own offset: "EST5EDT" yields
    // -18000 and -14400.
    LocalTimeType daylight{rule.standard_.utcOffsetSeconds + 3600, true};
    if (!cursor.AtEnd() && cursor.Peek() != ',') {
        const auto daylightWest = cursor.Duration(24);
        if (!daylightWest) return std::nullopt;
        daylight.utcOffsetSeconds = -*daylightWest;
    }
    rule.daylight_ = daylight;
    if (cursor.AtEnd()) {
        // Values follow the field order of DateRule: kind, day, month, week, time.
        rule.start_ = {DateRule::Kind::MonthWeekDay, 0, 3, 2, 2 * 3600};
        rule.end_ = {DateRule::Kind::MonthWeekDay, 0, 11, 1, 2 * 3600};
        return rule;
    }
    if (!cursor.Accept(',')) return std::nullopt;
    const auto start = cursor.Date();
    if (!start || !cursor.Accept(',')) return std::nullopt;
    const auto end = cursor.Date();
    if (!end || !cursor.AtEnd()) return std::nullopt;
    rule.start_ = *start;
    rule.end_ = *end;
    return rule;
}

std::int64_t PosixTzRule::LocalMoment(const DateRule& rule, std::int64_t year) {
    std::int64_t days = Gregorian::DaysFromCivil(year, 1, 1);
    switch (rule.kind) {
        case DateRule::Kind::JulianNoLeap:
            // February 29 is never counted, so J60 is March 1 in every year; in leap years days
            // from 60 on move by one.
            days += rule.day - 1 + (Gregorian::IsLeapYear(year) && rule.day >= 60 ? 1 : 0);
            break;
        case DateRule::Kind::ZeroBasedDay:
            // Here February 29 does count: day 59 is February 29 in a leap year and March 1 in
            // others.
            days += rule.day;
            break;
        case DateRule::Kind::MonthWeekDay: {
            const std::int64_t first = Gregorian::DaysFromCivil(year, rule.month, 1);
            // FloorMod gives the 0 to 6 days from the 1st to the first matching weekday. For
            // M10.5.0 in 2024, October 1 is a Tuesday (2), so 1 + 5 + 28 = 34, which is past 31
            // and steps back to the 27th.
            std::int64_t dayOfMonth =
                1 + Gregorian::FloorMod(rule.day - Gregorian::DayOfWeek(first), 7) + 7 * (rule.week - 1);
            while (dayOfMonth > Gregorian::DaysInMonth(year, rule.month)) dayOfMonth -= 7;
            days = first + dayOfMonth - 1;
            break;
        }
    }
    return days * kSecondsPerDay + rule.timeSeconds;
}

LocalTimeType PosixTzRule::At(std::int64_t secondsSinceEpoch) const {
    if (!daylight_) return standard_;
    const std::int64_t year =
        Gregorian::CivilFromDays(
            Gregorian::FloorDiv(secondsSinceEpoch + standard_.utcOffsetSeconds, kSecondsPerDay))
            .year;
    // The start is given in standard time, the end in daylight time.
    const std::int64_t start = LocalMoment(start_, year) - standard_.utcOffsetSeconds;
    const std::int64_t end = LocalMoment(end_, year) - daylight_->utcOffsetSeconds;
    // When the start comes later in the year than the end, as in southern zones, daylight time
    // spans New Year and holds outside the two changes. The start second already counts as
    // daylight, the end second no longer does.
    const bool inDaylight = start < end ? (secondsSinceEpoch >= start && secondsSinceEpoch < end)
                                        : (secondsSinceEpoch < end || secondsSinceEpoch >= start);
    return inDaylight ? *daylight_ : standard_;
}

}  // namespace platform
