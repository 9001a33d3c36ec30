#pragma once

#include "platform/calendar/DateTime.h"
#include "platform/calendar/TimeZoneRule.h"

#include <cstdint>
#include <optional>

namespace platform {

// The 64-bit binary date form the game stores (test drives). A local date-time is written as its UTC
// moment, so a stored moment keeps its instant when the device's zone changes:
// - bit 63 set (local): bits 0..61 hold the UTC ticks (local ticks minus the offset at that local time;
//   a negative count has 2^62 added); reading converts them back to local with the given rule;
// - bit 63 clear: bits 0..61 hold ticks, bit 62 the kind (0 unspecified, read as local as it is;
//   1 UTC, converted to local).
class BinaryDate {
  public:
    static constexpr std::uint64_t kLocalBit = 1ull << 63;
    static constexpr std::uint64_t kUtcBit = 1ull << 62;
    static constexpr std::uint64_t kTicksMask = kUtcBit - 1;

    static std::int64_t ToBinary(DateTime local, const TimeZoneRule& zone);
    // nullopt when the decoded local moment lies outside the DateTime range.
    static std::optional<DateTime> FromBinary(std::int64_t binary, const TimeZoneRule& zone);
};

}  // namespace platform
