/*
 * Checks a clock that shows one UTC moment in a chosen zone. The moment is either set by hand and
 * moved with Advance, or read from the system, and local time is derived from it through the zone.
 */
#include "platform/calendar/LocalClock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, second).value();
}

TEST(LocalClockTest, ManualMomentsAreShownInTheCurrentZone) {
    LocalClock clock(TimeZoneRule::FromPosix("CET-1CEST,M3.5.0,M10.5.0/3").value());
    clock.SetUtcNow(At(2026, 3, 29, 0, 59, 59));
    EXPECT_TRUE(clock.IsManual());
    EXPECT_EQ(clock.Now(), At(2026, 3, 29, 1, 59, 59));
    // One second carries local time from 01:59:59 to 03:00:00, because daylight time begins at
    // 01:00 UTC.
    clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(clock.UtcNow(), At(2026, 3, 29, 1));
    EXPECT_EQ(clock.Now(), At(2026, 3, 29, 3));
    EXPECT_EQ(clock.UtcNowTicks(), At(2026, 3, 29, 1).Ticks());

    // Set as local time but kept as UTC: summer time is two hours ahead, hence 18:00.
    clock.SetLocalNow(At(2026, 7, 1, 20));
    EXPECT_EQ(clock.UtcNow(), At(2026, 7, 1, 18));
    clock.SetZone(TimeZoneRule::Fixed(TimeSpan::FromHours(-4)).value());
    EXPECT_EQ(clock.UtcNow(), At(2026, 7, 1, 18)) << "a zone change moves local time only";
    EXPECT_EQ(clock.Now(), At(2026, 7, 1, 14));

    clock.SetUtcNow(DateTime::MaxValue());
    clock.Advance(TimeSpan::FromDays(2));
    EXPECT_EQ(clock.UtcNow(), DateTime::MaxValue());
}

TEST(LocalClockTest, TheSystemSourceReadsTheWallClock) {
    LocalClock clock(TimeZoneRule::Fixed(TimeSpan::FromHours(2)).value());
    clock.SetUtcNow(At(2000, 1, 1));
    clock.UseSystemClock();
    EXPECT_FALSE(clock.IsManual());
    const DateTime utc = clock.UtcNow();
    EXPECT_GT(utc, At(2024, 1, 1));
    EXPECT_LT(utc, At(2200, 1, 1));
    // Now() reads the running clock again after utc was taken, so the difference is only roughly
    // two hours.
    EXPECT_LT(clock.Now() - utc, TimeSpan::FromHours(2.5));
    EXPECT_GT(clock.Now() - utc, TimeSpan::FromHours(1.5));
}

}  // namespace
}  // namespace platform
