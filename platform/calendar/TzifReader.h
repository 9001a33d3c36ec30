#pragma once

#include "platform/calendar/PosixTzRule.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The rules of one zone: transitions in UTC seconds since 0001-01-01 (ascending), the local time type
// that starts at each, and the rule for moments after the last one. Before the first transition the
// first type applies.
struct ZoneData {
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> transitionTypes;
    std::vector<LocalTimeType> types;
    std::optional<PosixTzRule> footer;
};

// Reads the compiled zone files of the system's time-zone database (the TZif format, versions 1 to 4).
// Version 2+ files are read from their 64-bit section and footer rule; version 1 files from their
// 32-bit section, the last transition then holding forever. Leap-second records are skipped: our ticks
// do not count leap seconds. Anything malformed or truncated gives nullopt.
class TzifReader {
  public:
    static std::optional<ZoneData> Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
