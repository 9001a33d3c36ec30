#pragma once

#include "platform/calendar/Culture.h"
#include "platform/calendar/DateTime.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/TimeSpan.h"

#include <optional>
#include <string_view>

namespace game {

// When the daily reward may be claimed: once per local calendar day, whatever the time of day. Only a
// claim dated today locks the reward; a claim dated after today (the clock was set back past
// midnight, or the player crossed time zones westwards) leaves it claimable, so a clock that went
// forward and back again cannot lock the player out.
class DailyClaimRule {
  public:
    DailyClaimRule() = delete;

    static bool Claimable(platform::DateTime lastClaimed, platform::DateTime now) {
        return lastClaimed.Date() != now.Date();
    }

    // Real time from now to the local midnight that ends the claim's day; zero when claimable. Measured
    // in UTC, so a day with a daylight-saving change counts its true length.
    static platform::TimeSpan UntilClaimable(platform::DateTime lastClaimed,
                                             const platform::LocalClock& clock);

    // "NEXT REWARD IN hh:mm:ss" for a wait (whole hours, so a 25-hour day shows 24).
    static std::string CountdownText(platform::TimeSpan wait);

    // The stored claim moment, as the device culture writes it; after a change of the device's language
    // the invariant and en-US forms are tried too. nullopt when no form reads the text.
    static std::optional<platform::DateTime> ReadClaimMoment(std::string_view text,
                                                             const platform::Culture& device);
};

}  // namespace game
