#pragma once

#include "platform/calendar/DateTime.h"
#include "platform/calendar/TimeSpan.h"
#include "platform/calendar/TzifReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// How local time relates to UTC: a fixed offset, a POSIX TZ rule, or a named zone of the system's
// time-zone database, read from its compiled file (no process-wide state is read or changed).
//
// Local times that occur twice (clocks set back) and local times that never occur (clocks set forward)
// both take the offset in force before the change: a repeated time means its first occurrence, a skipped
// time is read as if the change had not happened yet (02:30 in a 02:00 -> 03:00 gap is 03:30 after it).
// Offsets are looked up for any tick count, also outside the DateTime range.
class TimeZoneRule {
  public:
    static TimeZoneRule Utc();
    // Whole seconds east of UTC within ±18 h; anything else gives nullopt.
    static std::optional<TimeZoneRule> Fixed(TimeSpan offset);
    static std::optional<TimeZoneRule> FromPosix(std::string_view rule);
    static std::optional<TimeZoneRule> FromTzif(std::span<const std::uint8_t> bytes, std::string name);
    // A zone such as "Europe/Berlin" below the database folder; unknown, unsafe or damaged names give
    // nullopt.
    static std::optional<TimeZoneRule> Named(std::string_view name,
                                             const std::filesystem::path& database = "/usr/share/zoneinfo");
    // The machine's zone: the TZ variable when set (a zone name or a POSIX rule), else /etc/localtime.
    static std::optional<TimeZoneRule> MachineLocal();

    const std::string& Name() const { return name_; }

    TimeSpan OffsetAtUtc(std::int64_t utcTicks) const;
    TimeSpan OffsetAtLocal(std::int64_t localTicks) const;
    bool IsDaylightAtUtc(std::int64_t utcTicks) const;

    // Both saturate at the ends of the DateTime range.
    DateTime ToLocal(DateTime utc) const;
    DateTime ToUtc(DateTime local) const;

  private:
    TimeZoneRule(std::string name, ZoneData zone) : name_(std::move(name)), zone_(std::move(zone)) {}

    LocalTimeType TypeAt(std::int64_t utcSeconds) const;

    std::string name_;
    ZoneData zone_;
};

}  // namespace platform
