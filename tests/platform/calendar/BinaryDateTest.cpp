#include "platform/calendar/BinaryDate.h"
#include "platform/calendar/LocalClock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace platform {
namespace {

constexpr std::uint64_t kLocal = 1ull << 63;
constexpr std::uint64_t kUtc = 1ull << 62;

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, second).value();
}

TimeZoneRule Fixed(double hours) {
    return TimeZoneRule::Fixed(TimeSpan::FromHours(hours)).value();
}

// Central European rules, the same as the system's Europe/Berlin from 1996 on.
TimeZoneRule Berlin() {
    return TimeZoneRule::FromPosix("CET-1CEST,M3.5.0,M10.5.0/3").value();
}
TimeZoneRule NewYork() {
    return TimeZoneRule::FromPosix("EST5EDT,M3.2.0,M11.1.0").value();
}

std::int64_t Bits(std::uint64_t value) {
    return std::bit_cast<std::int64_t>(value);
}

TEST(BinaryDateTest, LocalTimesAreStoredAsTheirUtcMoment) {
    struct Case {
        DateTime local;
        TimeZoneRule zone;
        DateTime utc;
    };
    const Case cases[] = {
        {At(2026, 6, 1, 12), Berlin(), At(2026, 6, 1, 10)},
        {At(2026, 1, 15, 12), Berlin(), At(2026, 1, 15, 11)},
        {At(2026, 10, 25, 2, 30), Berlin(), At(2026, 10, 25, 0, 30)},  // repeated hour: first occurrence
        {At(2026, 6, 1, 12), NewYork(), At(2026, 6, 1, 16)},
        {At(2026, 6, 1, 12), TimeZoneRule::Utc(), At(2026, 6, 1, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone.Name() + " " + std::to_string(c.local.Ticks()));
        const std::int64_t binary = BinaryDate::ToBinary(c.local, c.zone);
        EXPECT_EQ(binary, Bits(kLocal | static_cast<std::uint64_t>(c.utc.Ticks())));
        EXPECT_LT(binary, 0) << "a local date-time is written as a negative JSON integer";
        EXPECT_EQ(BinaryDate::FromBinary(binary, c.zone), c.local);
    }
}

TEST(BinaryDateTest, AStoredMomentKeepsItsInstantWhenTheZoneChanges) {
    const std::int64_t binary = BinaryDate::ToBinary(At(2026, 6, 1, 12, 5), Berlin());
    EXPECT_EQ(BinaryDate::FromBinary(binary, NewYork()), At(2026, 6, 1, 6, 5));
    EXPECT_EQ(BinaryDate::FromBinary(binary, Fixed(1)), At(2026, 6, 1, 11, 5));
    EXPECT_EQ(BinaryDate::FromBinary(binary, Fixed(-2.5)), At(2026, 6, 1, 7, 35));

    // A test drive ending in five minutes still ends in five minutes after the device moves to New York.
    LocalClock clock(Berlin());
    clock.SetLocalNow(At(2026, 6, 1, 12));
    const std::int64_t end = BinaryDate::ToBinary(clock.Now().AddMinutes(5), clock.Zone());
    clock.SetZone(NewYork());
    const DateTime endInNewYork = BinaryDate::FromBinary(end, clock.Zone()).value();
    EXPECT_EQ(endInNewYork, At(2026, 6, 1, 6, 5));
    EXPECT_DOUBLE_EQ((endInNewYork - clock.Now()).TotalMinutes(), 5.0);

    // Five local minutes into the skipped hour are still five real minutes: read back, the end lies an
    // hour later on the wall clock.
    clock.SetZone(Berlin());
    clock.SetLocalNow(At(2026, 3, 29, 1, 58));
    const std::int64_t intoGap = BinaryDate::ToBinary(clock.Now().AddMinutes(5), clock.Zone());
    EXPECT_EQ(intoGap, Bits(kLocal | static_cast<std::uint64_t>(clock.UtcNow().AddMinutes(5).Ticks())));
    EXPECT_EQ(BinaryDate::FromBinary(intoGap, clock.Zone()), At(2026, 3, 29, 3, 3));
}

TEST(BinaryDateTest, NegativeUtcCountsWrapBelowTheCeiling) {
    // 00:30 on the first day at UTC+1 is 23:30 on the day before in UTC: -30 minutes.
    const DateTime local = At(1, 1, 1, 0, 30);
    const std::int64_t binary = BinaryDate::ToBinary(local, Fixed(1));
    EXPECT_EQ(binary, Bits(kLocal | (kUtc - 18'000'000'000)));
    EXPECT_EQ(BinaryDate::FromBinary(binary, Fixed(1)), local);
    // Read in UTC the moment lies before the calendar starts; one day is added.
    EXPECT_EQ(BinaryDate::FromBinary(binary, TimeZoneRule::Utc()), At(1, 1, 1, 23, 30));
    EXPECT_EQ(BinaryDate::FromBinary(binary, Fixed(2)), At(1, 1, 1, 1, 30));

    // The smallest moment (the carousel's "never claimed") at UTC+14.
    const std::int64_t minimum = BinaryDate::ToBinary(DateTime::MinValue(), Fixed(14));
    EXPECT_EQ(minimum, Bits(kLocal | (kUtc - 14 * static_cast<std::uint64_t>(TimeSpan::kTicksPerHour))));
    EXPECT_EQ(BinaryDate::FromBinary(minimum, Fixed(14)), DateTime::MinValue());
}

TEST(BinaryDateTest, ValuesWithoutTheLocalBitCarryTheirKind) {
    const DateTime noon = At(2026, 1, 1, 12);
    const auto ticks = static_cast<std::uint64_t>(noon.Ticks());
    // Unspecified: taken as local as it is, whatever the zone.
    EXPECT_EQ(BinaryDate::FromBinary(Bits(ticks), Berlin()), noon);
    EXPECT_EQ(BinaryDate::FromBinary(Bits(ticks), NewYork()), noon);
    EXPECT_EQ(BinaryDate::FromBinary(0, Berlin()), DateTime::MinValue());
    // UTC: converted to local.
    EXPECT_EQ(BinaryDate::FromBinary(Bits(kUtc | ticks), Berlin()), At(2026, 1, 1, 13));
    EXPECT_EQ(BinaryDate::FromBinary(Bits(kUtc | ticks), NewYork()), At(2026, 1, 1, 7));
}

TEST(BinaryDateTest, MomentsOutsideTheCalendarAreRejected) {
    const auto beyond = static_cast<std::uint64_t>(DateTime::kMaxTicks) + 1;
    EXPECT_FALSE(BinaryDate::FromBinary(Bits(beyond), Berlin()));
    EXPECT_FALSE(BinaryDate::FromBinary(Bits(kUtc | beyond), Berlin()));
    EXPECT_FALSE(
        BinaryDate::FromBinary(Bits(kUtc | static_cast<std::uint64_t>(DateTime::kMaxTicks)), Fixed(1)));
    EXPECT_FALSE(BinaryDate::FromBinary(Bits(kLocal | (kUtc - TimeSpan::kTicksPerDay)), Fixed(1)));

    // The last hour of the calendar written west of UTC has a UTC moment past the end: it reads back in
    // the zone it was written in, and fails where the local time would be past the end.
    const std::int64_t late = BinaryDate::ToBinary(At(9999, 12, 31, 23), Fixed(-5));
    EXPECT_EQ(BinaryDate::FromBinary(late, Fixed(-5)), At(9999, 12, 31, 23));
    EXPECT_FALSE(BinaryDate::FromBinary(late, TimeZoneRule::Utc()));
    // All ones is one tick before the calendar starts, read a day later.
    EXPECT_EQ(BinaryDate::FromBinary(Bits(~0ull), Fixed(-1)), At(1, 1, 1, 22, 59, 59).AddTicks(9'999'999));
}

}  // namespace
}  // namespace platform
