/*
 * Checks the conversion between UTC and local time for zones from four sources: fixed offsets,
 * POSIX rule texts, named zones of the system database and zone files given as bytes. Offsets are
 * compared just before and exactly at each change, where mistakes would show. Local times that are
 * skipped or occur twice have a fixed reading, tested apart. Tests of the system database are
 * skipped where it is not installed, so a file builder at the end covers the reader without it.
 */
#include "platform/calendar/TimeZoneRule.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr std::int64_t kHour = TimeSpan::kTicksPerHour;

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, second).value();
}

// Positive results lie east of Greenwich, the opposite of the sign used in POSIX rule texts.
std::int64_t OffsetSecondsAtUtc(const TimeZoneRule& zone, DateTime utc) {
    return zone.OffsetAtUtc(utc.Ticks()).Ticks() / TimeSpan::kTicksPerSecond;
}

TimeZoneRule Posix(std::string_view rule) {
    return TimeZoneRule::FromPosix(rule).value();
}

// A named zone of the system database, or a skip when this machine has none installed.
#define NAMED_ZONE_OR_SKIP(variable, name)                                             \
    const auto variable##Found = TimeZoneRule::Named(name);                            \
    if (!variable##Found) GTEST_SKIP() << "zone " << name << " is not installed here"; \
    const TimeZoneRule& variable = *variable##Found

TEST(TimeZoneRuleTest, FixedOffsetsShiftBothWays) {
    const auto plusOne = TimeZoneRule::Fixed(TimeSpan::FromHours(1)).value();
    EXPECT_EQ(plusOne.Name(), "UTC+01:00");
    EXPECT_EQ(plusOne.ToLocal(At(2026, 1, 1, 23, 30)), At(2026, 1, 2, 0, 30));
    EXPECT_EQ(plusOne.ToUtc(At(2026, 1, 2, 0, 30)), At(2026, 1, 1, 23, 30));
    // -330 minutes is minus 5 hours 30 minutes; the name carries the sign once, in front of both
    // parts.
    const auto india = TimeZoneRule::Fixed(TimeSpan::FromMinutes(-330)).value();
    EXPECT_EQ(india.Name(), "UTC-05:30");
    EXPECT_EQ(india.OffsetAtLocal(0).Ticks(), -5 * kHour - 30 * TimeSpan::kTicksPerMinute);
    EXPECT_EQ(TimeZoneRule::Utc().ToLocal(At(2026, 6, 1)), At(2026, 6, 1));
    // Conversions stay inside the DateTime range.
    EXPECT_EQ(plusOne.ToUtc(DateTime::MinValue()), DateTime::MinValue());
    EXPECT_EQ(plusOne.ToLocal(DateTime::MaxValue()), DateTime::MaxValue());

    // An offset is refused for its size, as 18.5 hours here, or for being too fine, as a single
    // tick.
    EXPECT_FALSE(TimeZoneRule::Fixed(TimeSpan::FromHours(18.5)));
    EXPECT_FALSE(TimeZoneRule::Fixed(TimeSpan::FromTicks(1)));
}

TEST(TimeZoneRuleTest, PosixRulesFollowTheirYearlyChanges) {
    struct Case {
        // The number after the zone name is what must be added to local time to get UTC, so CET-1
        // is one hour ahead. M3.5.0 means month 3, week 5 (the last), day 0 (Sunday). A change
        // falls at 02:00 unless a time follows the slash, measured on the local clock in force
        // before the change.
        const char* rule;
        DateTime utc;
        std::int64_t offsetSeconds;
        bool daylight;
    };
    // Worked through for October: 03:00 on a clock two hours ahead is 01:00 UTC, so 00:59:59 still
    // has 7200 seconds and 01:00 has 3600. In the AAA rows zero-based day 59 is 29 February in a
    // leap year, while J60 is 1 March, so the two change a day apart. In the last row 25:00
    // daylight time on 31 December equals midnight standard time, just when daylight time starts
    // again, leaving no gap.
    const Case cases[] = {
        // Central Europe: last Sunday of March 01:00 UTC to last Sunday of October 01:00 UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 3, 29, 0, 59, 59), 3600, false},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 3, 29, 1), 7200, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 10, 25, 0, 59, 59), 7200, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 10, 25, 1), 3600, false},
        // Without rules a daylight name takes the US rules: second Sunday of March, first of November.
        {"EST5EDT", At(2026, 3, 8, 6, 59, 59), -5 * 3600, false},
        {"EST5EDT", At(2026, 3, 8, 7), -4 * 3600, true},
        {"EST5EDT", At(2026, 11, 1, 6), -5 * 3600, false},
        // Southern hemisphere: daylight time spans the new year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 1, 15), 11 * 3600, true},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 7, 15), 10 * 3600, false},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 12, 31, 23), 11 * 3600, true},
        // Quoted names, minutes, Julian days without the leap day (J60 is always 1 March), zero-based days.
        {"<+0330>-3:30", At(2026, 5, 1), 3 * 3600 + 1800, false},
        {"AAA3BBB,J60/0,J300/0", At(2024, 2, 29, 12), -3 * 3600, false},
        {"AAA3BBB,J60/0,J300/0", At(2024, 3, 1, 3), -2 * 3600, true},
        {"AAA3BBB,59/0,300/0", At(2024, 2, 29, 3), -2 * 3600, true},
        // Daylight time all year, written as a change at the very end of the year.
        {"XXX3YYY,0/0,J365/25", At(2026, 6, 1), -2 * 3600, true},
    };
    for (const Case& c : cases) {
        // Several rows share a rule, so the ticks are needed to tell them apart.
        SCOPED_TRACE(std::string(c.rule) + " at ticks " + std::to_string(c.utc.Ticks()));
        const TimeZoneRule zone = Posix(c.rule);
        EXPECT_EQ(OffsetSecondsAtUtc(zone, c.utc), c.offsetSeconds);
        EXPECT_EQ(zone.IsDaylightAtUtc(c.utc.Ticks()), c.daylight);
    }
}

TEST(TimeZoneRuleTest, BadPosixRulesAreRejected) {
    // The texts fail for different reasons: a name that is too short, no offset, only one of the
    // two change dates, a month, week, hour or minute out of range, trailing characters, day J0
    // where counting starts at 1, and a quoted name that is never closed.
    for (const char* rule :
         {"", "CE", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
          "CET-1CEST,M3.5.0,M10.5.0/200", "CET-1CEST,M3.5.0,M10.5.0x", "CET-25", "CET-1CEST,J0,J300",
          "<+03-3", "CET-1:60"}) {
        EXPECT_FALSE(TimeZoneRule::FromPosix(rule)) << rule;
    }
}

TEST(TimeZoneRuleTest, SkippedAndRepeatedLocalTimesTakeTheOffsetBeforeTheChange) {
    const TimeZoneRule zone = Posix("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        DateTime local;
        DateTime utc;
    };
    // The offset before the change decides both special cases. In March 02:30 minus one hour gives
    // 01:30 UTC; in October 02:30 minus two hours gives 00:30 UTC.
    const Case cases[] = {
        {At(2026, 3, 29, 1, 59, 59), At(2026, 3, 29, 0, 59, 59)},
        {At(2026, 3, 29, 2, 30), At(2026, 3, 29, 1, 30)},  // skipped: read as standard time
        {At(2026, 3, 29, 3), At(2026, 3, 29, 1)},
        {At(2026, 10, 25, 1, 59), At(2026, 10, 24, 23, 59)},
        {At(2026, 10, 25, 2, 30), At(2026, 10, 25, 0, 30)},  // repeated: the first, daylight occurrence
        {At(2026, 10, 25, 3), At(2026, 10, 25, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.Ticks());
        EXPECT_EQ(zone.ToUtc(c.local), c.utc);
    }
    // A skipped time comes back as the time after the change.
    EXPECT_EQ(zone.ToLocal(zone.ToUtc(At(2026, 3, 29, 2, 30))), At(2026, 3, 29, 3, 30));
    // 01:30 UTC shows as 02:30 as well, the second occurrence. ToUtc reads 02:30 as 00:30 UTC, so
    // going from UTC to local time and back can lose an hour here.
    EXPECT_EQ(zone.ToLocal(At(2026, 10, 25, 1, 30)), At(2026, 10, 25, 2, 30));
}

TEST(TimeZoneRuleTest, NamedZonesFollowTheSystemDatabase) {
    // The macro expands to a skip that returns from the enclosing function, so it has to stand
    // directly in the test body, before the zone is used.
    NAMED_ZONE_OR_SKIP(berlin, "Europe/Berlin");
    NAMED_ZONE_OR_SKIP(newYork, "America/New_York");
    EXPECT_EQ(berlin.Name(), "Europe/Berlin");
    struct Case {
        const TimeZoneRule* zone;
        DateTime utc;
        std::int64_t offsetSeconds;
    };
    // The rows cover three parts of a zone's history: the time before the first listed change, the
    // listed changes, and the years after the last one, which follow the rule at the end of the
    // file.
    const Case cases[] = {
        {&berlin, At(1947, 5, 20, 12), 3 * 3600},  // the post-war double summer time
        {&berlin, At(1970, 1, 1), 3600},
        {&berlin, At(2026, 3, 29, 0, 59, 59), 3600},
        {&berlin, At(2026, 3, 29, 1), 7200},
        {&berlin, At(2050, 3, 27, 0, 59, 59), 3600},  // beyond the listed changes: the file's rule
        {&berlin, At(2050, 3, 27, 1), 7200},
        {&newYork, At(1883, 11, 18, 12),
         -(4 * 3600 + 56 * 60 + 2)},  // local mean time before the first change
        {&newYork, At(2026, 3, 8, 6, 59, 59), -5 * 3600},
        {&newYork, At(2026, 3, 8, 7), -4 * 3600},
        {&newYork, At(2026, 11, 1, 5, 59, 59), -4 * 3600},
        {&newYork, At(2026, 11, 1, 6), -5 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone->Name() + " at ticks " + std::to_string(c.utc.Ticks()));
        EXPECT_EQ(OffsetSecondsAtUtc(*c.zone, c.utc), c.offsetSeconds);
    }
    // Named zones must resolve repeated and skipped local times just as POSIX rules do.
    EXPECT_EQ(berlin.ToUtc(At(2026, 10, 25, 2, 30)), At(2026, 10, 25, 0, 30));
    EXPECT_EQ(berlin.ToUtc(At(2026, 3, 29, 2, 30)), At(2026, 3, 29, 1, 30));
}

TEST(TimeZoneRuleTest, UnknownUnsafeOrDamagedZonesFailCleanly) {
    // A name becomes part of a file path, so absolute names, parent folders and empty path
    // segments are refused along with unknown zones.
    for (const char* name :
         {"", "Nowhere/Atlantis", "../etc/passwd", "/etc/localtime", "Europe//Berlin", "Europe/"}) {
        EXPECT_FALSE(TimeZoneRule::Named(name)) << name;
    }
    const test_support::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Named opens the file.
    std::ofstream(folder / "Garbage") << "not a zone file";
    EXPECT_FALSE(TimeZoneRule::Named("Garbage", folder));
    EXPECT_FALSE(TimeZoneRule::Named("Missing", folder));

    const auto berlinPath = std::filesystem::path("/usr/share/zoneinfo/Europe/Berlin");
    // The skip comes this late so that the checks above run on every machine.
    if (!std::filesystem::exists(berlinPath)) GTEST_SKIP() << "no zone files installed here";
    std::ifstream in(berlinPath, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The whole file has to be readable first; otherwise the failures of the shortened copies
    // would prove nothing.
    ASSERT_TRUE(TimeZoneRule::FromTzif(bytes, "whole"));
    // The header takes 44 bytes, so 43 cuts it one byte short. Dropping only the last byte of the
    // file must be noticed as well.
    for (const std::size_t length : {std::size_t{0}, std::size_t{43}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(TimeZoneRule::FromTzif(std::span(bytes).first(length), "cut")) << length;
    }
}

// Builds a zone file by hand (version 1, or 2 with a footer), so that the reader is tested without the
// system database.
std::vector<std::uint8_t> ZoneFile(char version, const std::vector<std::int64_t>& unixTimes,
                                   const std::vector<std::uint8_t>& types,
                                   const std::vector<std::pair<std::int32_t, bool>>& localTypes,
                                   std::string footer) {
    std::vector<std::uint8_t> out;
    // Writes the lowest bytes of the value with the most significant first, the byte order of zone
    // files. Negative numbers arrive as two's complement through the unsigned casts of the
    // callers.
    const auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // One header with its data. Magic, version, 15 reserved bytes and six counts of 4 bytes make
    // up the 44 header bytes.
    const auto block = [&](int timeSize) {
        out.insert(out.end(), {'T', 'Z', 'i', 'f', static_cast<std::uint8_t>(version)});
        out.insert(out.end(), 15, 0);
        // The first three counts belong to optional tables that stay empty. Then follow the
        // changes, the local time types and the 4 bytes of the abbreviation ABC with its closing
        // zero.
        for (const std::uint64_t count :
             {std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{unixTimes.size()},
              std::uint64_t{localTypes.size()}, std::uint64_t{4}}) {
            put(count, 4);
        }
        for (const std::int64_t t : unixTimes) put(static_cast<std::uint64_t>(t), timeSize);
        // One type index per change time, written unchecked so that a test can pass an index that
        // does not exist.
        out.insert(out.end(), types.begin(), types.end());
        // Each type takes six bytes: the offset in seconds, the daylight flag and the position of
        // its abbreviation, here 0 for all.
        for (const auto& [offset, dst] : localTypes) {
            put(static_cast<std::uint32_t>(offset), 4);
            out.push_back(dst ? 1 : 0);
            out.push_back(0);
        }
        out.insert(out.end(), {'A', 'B', 'C', 0});
    };
    // Every file starts with a block of 32-bit times. Newer versions repeat the data with 64-bit
    // times and add a POSIX rule between two line breaks, so both blocks must be present.
    block(4);
    if (version != 0) {
        block(8);
        out.push_back('\n');
        out.insert(out.end(), footer.begin(), footer.end());
        out.push_back('\n');
    }
    return out;
}

TEST(TimeZoneRuleTest, ZoneFilesOfEachVersionAreRead) {
    // 2000-01-01 00:00 UTC: from +1 to +3; from 2030 on the footer's fixed +4 (a version 2 file only).
    const std::vector<std::int64_t> times = {946'684'800, 1'893'456'000};
    const std::vector<std::pair<std::int32_t, bool>> localTypes = {{3600, false}, {3 * 3600, true}};
    // The indices {1, 0} select +3 hours with daylight time at the first change and +1 hour at the
    // second. Before the first change the type without daylight time, +1, applies.
    const auto v1 = TimeZoneRule::FromTzif(ZoneFile(0, times, {1, 0}, localTypes, ""), "v1").value();
    const auto v2 = TimeZoneRule::FromTzif(ZoneFile('2', times, {1, 0}, localTypes, "<+04>-4"), "v2").value();
    EXPECT_EQ(OffsetSecondsAtUtc(v1, At(1999, 12, 31, 23, 59, 59)), 3600);
    EXPECT_EQ(OffsetSecondsAtUtc(v1, At(2000, 1, 1)), 3 * 3600);
    EXPECT_TRUE(v1.IsDaylightAtUtc(At(2000, 1, 1).Ticks()));
    EXPECT_EQ(OffsetSecondsAtUtc(v1, At(2040, 1, 1)), 3600);  // the last change holds forever
    EXPECT_EQ(OffsetSecondsAtUtc(v2, At(2029, 12, 31)), 3 * 3600);
    // The last listed change would give +1 hour here; the footer rule takes precedence after it.
    EXPECT_EQ(OffsetSecondsAtUtc(v2, At(2040, 1, 1)), 4 * 3600);

    // The footer is no valid POSIX rule, which spoils the whole file even though its table is
    // readable.
    EXPECT_FALSE(TimeZoneRule::FromTzif(ZoneFile('2', times, {1, 0}, localTypes, "bad"), "x"));
    EXPECT_FALSE(TimeZoneRule::FromTzif(ZoneFile('2', times, {1, 2}, localTypes, ""), "x"));  // no type 2
    // The 2030 change stands before the one of 2000, but change times must ascend.
    EXPECT_FALSE(TimeZoneRule::FromTzif(ZoneFile('2', {times[1], times[0]}, {1, 0}, localTypes, ""), "x"));
    // An offset of 86,400 seconds is a full day, more than a zone may have.
    EXPECT_FALSE(
        TimeZoneRule::FromTzif(ZoneFile('2', times, {1, 0}, {{86'400, false}, {0, false}}, ""), "x"));
}

}  // namespace
}  // namespace platform
