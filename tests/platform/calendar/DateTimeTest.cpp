/*
 * Checks the calendar arithmetic of DateTime and TimeSpan, both of which count ticks of 100
 * nanoseconds. Calendar parts are turned into ticks and read back, then moments are shifted and
 * subtracted across month, leap-day and year borders. Building a moment from invalid parts or
 * ticks gives an empty result, whereas arithmetic that leaves the range stops at its nearest end.
 */
#include "platform/calendar/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

// The unnamed namespace keeps this helper local, so the other calendar tests can define their own
// At without a clash at link time.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, second, millisecond).value();
}

TEST(DateTimeTest, PartsRoundTripThroughTicks) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        std::int64_t ticks;
        Weekday weekday;
        int dayOfYear;
    };
    // The 1970 row is 719,162 days of 864,000,000,000 ticks each. The last row is 9,999 ticks
    // short of the maximum because a millisecond has 10,000 ticks and the parts go no finer.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, Weekday::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, Weekday::Thursday, 1},
        {2000, 2, 29, 12, 30, 15, 250, 630'874'242'152'500'000, Weekday::Tuesday, 60},
        {2026, 12, 26, 13, 5, 9, 0, 639'338'871'090'000'000, Weekday::Saturday, 360},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::kMaxTicks - 9'999, Weekday::Friday, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        const DateTime moment = At(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        EXPECT_EQ(moment.Ticks(), c.ticks);
        EXPECT_EQ(moment.Year(), c.year);
        EXPECT_EQ(moment.Month(), c.month);
        EXPECT_EQ(moment.Day(), c.day);
        EXPECT_EQ(moment.Hour(), c.hour);
        EXPECT_EQ(moment.Minute(), c.minute);
        EXPECT_EQ(moment.Second(), c.second);
        EXPECT_EQ(moment.Millisecond(), c.millisecond);
        EXPECT_EQ(moment.DayOfWeek(), c.weekday);
        EXPECT_EQ(moment.DayOfYear(), c.dayOfYear);
    }
}

TEST(DateTimeTest, InvalidPartsAndTicksAreRejected) {
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(2025, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no leap day; 2000, in the table above, does.
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2025, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2025, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2025, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(2025, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::FromParts(2025, 1, 1, 0, 0, -1));
    EXPECT_FALSE(DateTime::FromParts(2025, 1, 1, 0, 0, 0, 1000));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
    // The upper limit is inclusive: kMaxTicks is valid and one tick more is not.
    EXPECT_EQ(DateTime::FromTicks(DateTime::kMaxTicks), DateTime::MaxValue());
    EXPECT_EQ(DateTime(), DateTime::MinValue());
}

TEST(DateTimeTest, ArithmeticCarriesAcrossCalendarUnits) {
    // Ninety seconds before a leap day, so small steps already cross a day and a month border.
    const DateTime start = At(2024, 2, 28, 23, 58, 30);
    EXPECT_EQ(start.AddMinutes(5), At(2024, 2, 29, 0, 3, 30));
    EXPECT_EQ(start.AddDays(1), At(2024, 2, 29, 23, 58, 30));
    EXPECT_EQ(start.AddDays(2), At(2024, 3, 1, 23, 58, 30));
    // 365 days back is 28 February 2023, since no leap day lies between; the 366th leads to the
    // 27th.
    EXPECT_EQ(start.AddDays(-366), At(2023, 2, 27, 23, 58, 30));
    EXPECT_EQ(start.AddSeconds(0.25), At(2024, 2, 28, 23, 58, 30, 250));
    EXPECT_EQ(start.AddHours(1.5), At(2024, 2, 29, 1, 28, 30));
    // Fractions count: half a minute is 30 seconds of 10,000,000 ticks.
    EXPECT_EQ(start.AddMinutes(0.5).Ticks() - start.Ticks(), 300'000'000);
    EXPECT_EQ(start.Date(), At(2024, 2, 28));
    EXPECT_EQ(start.TimeOfDay().TotalSeconds(), 23 * 3600 + 58 * 60 + 30);
    EXPECT_EQ(At(2026, 1, 1).AddDays(-1).Date(), At(2025, 12, 31));
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());
    // The plain sum would overflow a signed 64-bit integer, which is undefined behaviour, so the
    // limit has to be applied before adding.
    EXPECT_EQ(At(2000, 1, 1).AddTicks(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(At(2000, 1, 1).AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    // Converting a double this large to an integer is undefined too, so it must be clamped while
    // still a double. NaN has no direction to clamp to and leaves the moment unchanged.
    EXPECT_EQ(At(2000, 1, 1).AddDays(huge), DateTime::MaxValue());
    EXPECT_EQ(At(2000, 1, 1).AddMinutes(-huge), DateTime::MinValue());
    EXPECT_EQ(At(2000, 1, 1).AddSeconds(std::numeric_limits<double>::infinity()), DateTime::MaxValue());
    EXPECT_EQ(At(2000, 1, 1).AddSeconds(std::numeric_limits<double>::quiet_NaN()), At(2000, 1, 1));
    EXPECT_EQ(DateTime::ClampedFromTicks(-5), DateTime::MinValue());
}

TEST(DateTimeTest, DifferencesGiveTotalsAndTruncatedComponents) {
    const TimeSpan span = At(2026, 3, 2, 4, 5, 6, 700) - At(2026, 3, 1);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 4);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 6);
    EXPECT_EQ(span.Milliseconds(), 700);
    // The totals cover the whole span, here 101,106.7 seconds, while Hours() and the like return
    // only what remains after the larger units.
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 86'400 + 3600 * 4 + 306.7);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), span.TotalSeconds() / 60);
    EXPECT_DOUBLE_EQ(span.TotalDays(), span.TotalSeconds() / 86'400);

    // A claim at 20:00:00, one second later: 3:59:59 until the next local midnight.
    const DateTime claimed = At(2026, 5, 4, 20);
    const TimeSpan left = claimed.Date().AddDays(1) - claimed.AddSeconds(1);
    EXPECT_EQ(left.Hours(), 3);
    EXPECT_EQ(left.Minutes(), 59);
    EXPECT_EQ(left.Seconds(), 59);

    // Minus 90 seconds splits into -1 minute and -30 seconds: division truncates toward zero and
    // both parts keep the sign. Rounding down would give -2 and 30.
    const TimeSpan negative = At(2026, 1, 1) - At(2026, 1, 1, 0, 1, 30);
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_EQ(negative.Seconds(), -30);
    EXPECT_LT(negative, TimeSpan());
    // The full range is one tick, 1e-7 seconds, short of 3,652,059 whole days.
    EXPECT_DOUBLE_EQ((DateTime::MaxValue() - DateTime::MinValue()).TotalDays(), 3'652'059.0 - 1e-7 / 86'400);
    EXPECT_EQ(TimeSpan::FromMinutes(5).Ticks(), 3'000'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace platform
