/*
 * Packs a local date-time into 64 bits as a UTC moment and unpacks all the stored kinds back to
 * local time. ToBinary writes only the local kind. FromBinary tests the local bit first, because
 * in that kind bit 62 carries no meaning and is masked off with the other flag.
 */
#include "platform/calendar/BinaryDate.h"

#include <bit>

namespace platform {

namespace {

constexpr std::uint64_t kTicksCeiling = BinaryDate::kUtcBit;
constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;

}  // namespace

std::int64_t BinaryDate::ToBinary(DateTime local, const TimeZoneRule& zone) {
    // Both terms stay far inside ±2^62, so the difference cannot overflow.
    const std::int64_t utcTicks = local.Ticks() - zone.OffsetAtLocal(local.Ticks()).Ticks();
    const std::uint64_t stored = utcTicks < 0 ? static_cast<std::uint64_t>(utcTicks) + kTicksCeiling
                                              : static_cast<std::uint64_t>(utcTicks);
    return std::bit_cast<std::int64_t>((stored & kTicksMask) | kLocalBit);
}

std::optional<DateTime> BinaryDate::FromBinary(std::int64_t binary, const TimeZoneRule& zone) {
    const auto bits = std::bit_cast<std::uint64_t>(binary);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalBit) == 0) {
        if ((bits & kUtcBit) == 0) return DateTime::FromTicks(ticks);
        if (!DateTime::FromTicks(ticks)) return std::nullopt;
        return DateTime::FromTicks(ticks + zone.OffsetAtUtc(ticks).Ticks());
    }
    // Counts just below the ceiling stand for negative UTC ticks (local times near 0001-01-01 east of UTC).
    std::int64_t utcTicks = ticks;
    // A valid tick count is far below 2^62, so the last day under it is free to hold negative
    // counts. Midnight on 0001-01-01 at offset +1 h is stored as 2^62 - 36,000,000,000 and decodes
    // to -36,000,000,000; the offset then brings it back to 0.
    if (static_cast<std::uint64_t>(ticks) > kTicksCeiling - static_cast<std::uint64_t>(kTicksPerDay)) {
        utcTicks = ticks - static_cast<std::int64_t>(kTicksCeiling);
    }
    std::int64_t localTicks = utcTicks + zone.OffsetAtUtc(utcTicks).Ticks();
    // A moment that falls before 0001-01-01 moves on one day and keeps its time of day: UTC tick 0
    // at offset -5 h reads as 19:00 on that first day.
    if (localTicks < 0) localTicks += kTicksPerDay;
    return DateTime::FromTicks(localTicks);
}

}  // namespace platform
