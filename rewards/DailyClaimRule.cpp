/*
 * Works out the wait until the next claim, formats it as a countdown and reads the stored claim
 * moment back. The functions keep no state; the caller supplies the clock and culture.
 */
#include "rewards/DailyClaimRule.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

platform::TimeSpan DailyClaimRule::UntilClaimable(platform::DateTime lastClaimed,
                                                  const platform::LocalClock& clock) {
    const platform::DateTime now = clock.Now();
    if (Claimable(lastClaimed, now)) return {};
    const platform::DateTime nextDay = clock.Zone().ToUtc(lastClaimed.Date().AddDays(1));
    // The clock is read twice, so midnight may pass in between; the maximum turns a negative wait
    // into zero. A claim on the 10th, seen at 22:30 that day, gives 1:30:00 without a clock
    // change.
    return std::max(nextDay - clock.UtcNow(), platform::TimeSpan{});
}

std::string DailyClaimRule::CountdownText(platform::TimeSpan wait) {
    wait = std::max(wait, platform::TimeSpan{});
    const std::int64_t hours = wait.Ticks() / platform::TimeSpan::kTicksPerHour;
    return fmt::format("NEXT REWARD IN {:02}:{:02}:{:02}", hours, wait.Minutes(), wait.Seconds());
}

std::optional<platform::DateTime> DailyClaimRule::ReadClaimMoment(std::string_view text,
                                                                  const platform::Culture& device) {
    // The order matters: "03/04/2025" is 3 April in a day-first culture but 4 March in en-US, so
    // the device's own form goes first.
    for (const platform::Culture* culture :
         {&device, &platform::Culture::Invariant(), platform::Culture::Find("en-US")}) {
        if (culture == nullptr) continue;
        if (auto moment = culture->ParseDateTime(text)) return moment;
    }
    return std::nullopt;
}

}  // namespace game
