#pragma once

#include "platform/calendar/DateTime.h"
#include "platform/calendar/TimeSpan.h"
#include "platform/calendar/TimeZoneRule.h"

#include <cstdint>
#include <optional>

namespace platform {

// The calendar clock the game reads: the current UTC moment, from the system clock or set by hand, and
// the local time under the current time-zone rule. Game code asks this clock, never the system directly,
// so tests pin the moment and the zone.
class LocalClock {
  public:
    explicit LocalClock(TimeZoneRule zone = TimeZoneRule::Utc()) : zone_(std::move(zone)) {}

    DateTime Now() const { return zone_.ToLocal(UtcNow()); }
    DateTime UtcNow() const;
    std::int64_t UtcNowTicks() const { return UtcNow().Ticks(); }

    const TimeZoneRule& Zone() const { return zone_; }
    void SetZone(TimeZoneRule zone) { zone_ = std::move(zone); }

    // Manual source: the clock stands still at the given moment until set or advanced again.
    void SetUtcNow(DateTime utc) { manualUtc_ = utc; }
    // The local moment is converted with the current zone (see TimeZoneRule for repeated or skipped times).
    void SetLocalNow(DateTime local) { manualUtc_ = zone_.ToUtc(local); }
    // Moves the manual moment on (switching to the manual source at the current moment if needed).
    void Advance(TimeSpan span) { manualUtc_ = UtcNow().Add(span); }
    void UseSystemClock() { manualUtc_.reset(); }
    bool IsManual() const { return manualUtc_.has_value(); }

    // The system clock's current UTC moment.
    static DateTime SystemUtcNow();

  private:
    TimeZoneRule zone_;
    std::optional<DateTime> manualUtc_;
};

}  // namespace platform
