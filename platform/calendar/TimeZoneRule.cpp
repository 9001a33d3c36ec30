/*
 * Builds time zones from a fixed offset, a POSIX rule, a compiled zone file or the machine's
 * settings, and converts between UTC and local ticks. The factories all fill the same data, a list
 * of types with optional transitions and an optional footer rule, so a single lookup by UTC second
 * serves every kind of zone. That lookup may fall back on the first type, so the list must not be
 * empty. Going from local time to UTC has no table of its own and instead tests candidate offsets
 * against the UTC lookup.
 */
#include "platform/calendar/TimeZoneRule.h"

#include "platform/calendar/Gregorian.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int32_t kMaxFixedOffsetSeconds = 18 * 3600;
// Zone files are a few kilobytes; refuse anything that is clearly not one.
constexpr std::uintmax_t kMaxZoneFileSize = 1 << 20;

// The name is later joined to the database path, where a leading '/' would replace the folder and
// ".." would climb out of it. "Europe/Berlin" passes; "../x", "a//b" and "a/" do not.
bool IsSafeZoneName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t partStart = 0;
    // Runs one step past the last character so that the final part is checked like those before a
    // '/'.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-' || c == '+' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    // This follows symbolic links, which /etc/localtime often is.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxZoneFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

}  // namespace

TimeZoneRule TimeZoneRule::Utc() {
    ZoneData zone;
    zone.types.push_back({0, false});
    return TimeZoneRule("UTC", std::move(zone));
}

std::optional<TimeZoneRule> TimeZoneRule::Fixed(TimeSpan offset) {
    if (offset.Ticks() % TimeSpan::kTicksPerSecond != 0) return std::nullopt;
    const std::int64_t seconds = offset.Ticks() / TimeSpan::kTicksPerSecond;
    if (seconds < -kMaxFixedOffsetSeconds || seconds > kMaxFixedOffsetSeconds) return std::nullopt;
    ZoneData zone;
    zone.types.push_back({static_cast<std::int32_t>(seconds), false});
    // The name is built from the magnitude, so the sign appears once: -12600 s is 210 minutes and
    // gives "UTC-03:30". Odd seconds are kept in the offset but not shown in the name.
    const std::int64_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
    std::string name = seconds < 0 ? "UTC-" : "UTC+";
    name += std::to_string(minutes / 60 / 10) + std::to_string(minutes / 60 % 10) + ":" +
            std::to_string(minutes % 60 / 10) + std::to_string(minutes % 10);
    return TimeZoneRule(std::move(name), std::move(zone));
}

std::optional<TimeZoneRule> TimeZoneRule::FromPosix(std::string_view rule) {
    auto parsed = PosixTzRule::Parse(rule);
    if (!parsed) return std::nullopt;
    ZoneData zone;
    // Without transitions each lookup goes to the footer; this entry just keeps the type list from
    // being empty.
    zone.types.push_back(parsed->At(0));
    zone.footer = std::move(parsed);
    return TimeZoneRule(std::string(rule), std::move(zone));
}

std::optional<TimeZoneRule> TimeZoneRule::FromTzif(std::span<const std::uint8_t> bytes, std::string name) {
    auto zone = TzifReader::Parse(bytes);
    if (!zone) return std::nullopt;
    return TimeZoneRule(std::move(name), std::move(*zone));
}

std::optional<TimeZoneRule> TimeZoneRule::Named(std::string_view name,
                                                const std::filesystem::path& database) {
    if (!IsSafeZoneName(name)) return std::nullopt;
    const auto bytes = ReadFile(database / std::filesystem::path(name));
    if (!bytes) return std::nullopt;
    return FromTzif(*bytes, std::string(name));
}

std::optional<TimeZoneRule> TimeZoneRule::MachineLocal() {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        const std::string_view value = *tz == ':' ? std::string_view(tz + 1) : std::string_view(tz);
        // A zone file wins over a rule of the same spelling. If the value is neither, the result
        // is nullopt and /etc/localtime is not tried.
        if (auto named = Named(value)) return named;
        return FromPosix(value);
    }
    const auto bytes = ReadFile("/etc/localtime");
    if (!bytes) return std::nullopt;
    return FromTzif(*bytes, "localtime");
}

LocalTimeType TimeZoneRule::TypeAt(std::int64_t utcSeconds) const {
    const auto& transitions = zone_.transitions;
    // Finds the first transition later than the moment, so a moment equal to a transition already
    // has the new type. This needs the transitions in ascending order.
    const auto after = std::upper_bound(transitions.begin(), transitions.end(), utcSeconds);
    if (after == transitions.begin()) {
        return transitions.empty() && zone_.footer ? zone_.footer->At(utcSeconds) : zone_.types.front();
    }
    // Past the last transition the footer rule decides; without one, the last transition's type
    // stays in force.
    if (after == transitions.end() && zone_.footer) return zone_.footer->At(utcSeconds);
    return zone_.types[zone_.transitionTypes[static_cast<std::size_t>(after - transitions.begin()) - 1]];
}

TimeSpan TimeZoneRule::OffsetAtUtc(std::int64_t utcTicks) const {
    // Flooring, unlike division, puts tick -1 in second -1 and not in second 0, so changes fall on
    // the right tick for negative counts too.
    const LocalTimeType type = TypeAt(Gregorian::FloorDiv(utcTicks, TimeSpan::kTicksPerSecond));
    return TimeSpan::FromTicks(type.utcOffsetSeconds * TimeSpan::kTicksPerSecond);
}

bool TimeZoneRule::IsDaylightAtUtc(std::int64_t utcTicks) const {
    return TypeAt(Gregorian::FloorDiv(utcTicks, TimeSpan::kTicksPerSecond)).isDst;
}

TimeSpan TimeZoneRule::OffsetAtLocal(std::int64_t localTicks) const {
    // Offsets differ from UTC by less than a day, so the offsets a day before and a day after bracket any
    // change near this local time (zones change at most once within two days).
    const std::int64_t local = Gregorian::FloorDiv(localTicks, TimeSpan::kTicksPerSecond);
    const std::int32_t before = TypeAt(local - kSecondsPerDay).utcOffsetSeconds;
    const std::int32_t after = TypeAt(local + kSecondsPerDay).utcOffsetSeconds;
    std::int32_t offset = before;
    // An offset fits if the UTC moment it implies really has that offset. The later one is taken
    // only when it alone fits. In a gap from +1 h to +2 h at 01:00 UTC, local 02:30 implies 01:30
    // UTC (+2 h) or 00:30 UTC (+1 h); neither fits, so +1 h stays. For a repeated time both fit
    // and the earlier offset stays too.
    if (TypeAt(local - before).utcOffsetSeconds != before &&
        TypeAt(local - after).utcOffsetSeconds == after) {
        offset = after;
    }
    return TimeSpan::FromTicks(offset * TimeSpan::kTicksPerSecond);
}

DateTime TimeZoneRule::ToLocal(DateTime utc) const {
    return utc.Add(OffsetAtUtc(utc.Ticks()));
}

DateTime TimeZoneRule::ToUtc(DateTime local) const {
    return local.AddTicks(-OffsetAtLocal(local.Ticks()).Ticks());
}

}  // namespace platform
