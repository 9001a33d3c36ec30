/*
 * Stands in for a window by stepping frames with a fixed delta, and walks one optional trip
 * through three presences: unfocused, background, focused. ProcessInput advances the trip by the
 * engine's real clock, using leftAt_ and taken_ as its progress marks. Present paces frames
 * against nextFrame_, which ProcessInput moves after a real-time sleep.
 */
#include "platform/frontend/HeadlessFrontEnd.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform {
namespace {

// How long the game is still drawn after it lost focus, while the app switcher shows it.
constexpr double kSwitcherSeconds = 1.0;

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(double framesPerSecond, bool realTime, std::optional<BackgroundTrip> trip)
    : frameDelta_(framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 60.0),
      realTime_(realTime),
      nextFrame_(std::chrono::steady_clock::now()) {
    if (trip) PlanTrip(*trip);
}

void HeadlessFrontEnd::PlanTrip(BackgroundTrip trip) {
    // leftAt_ is never cleared, so this also refuses a new plan after the trip has ended.
    if (leftAt_) return;
    // Beyond a year of sleep the clock's count would overflow; such a trip is a mistake, not a test.
    constexpr double kLongestTrip = 365.0 * 24.0 * 3600.0;
    // Written as a negated conjunction so that a NaN duration, which fails every comparison, is
    // rejected too.
    if (!(std::isfinite(trip.atSeconds) && trip.awaySeconds >= 0.0 && trip.awaySeconds <= kLongestTrip)) {
        Log::Warning("A background trip at {} s for {} s makes no sense; none is taken", trip.atSeconds,
                     trip.awaySeconds);
        trip_.reset();
        return;
    }
    trip_ = trip;
}

bool HeadlessFrontEnd::ProcessInput() {
    Engine& engine = Engine::Current();
    if (!trip_ || taken_) return true;
    const double now = engine.Clock().realtimeSinceStartup;
    if (!leftAt_) {
        if (now < trip_->atSeconds) return true;
        leftAt_ = now;
        engine.SetPresence(ApplicationPresence::Unfocused);
    }
    const double drawn = now - *leftAt_;
    // A 5 s trip is drawn for 1 s, then hidden for about 4 s; a zero-length one passes straight
    // through in this call.
    if (drawn < std::min(kSwitcherSeconds, trip_->awaySeconds)) return true;
    const double hidden = std::max(0.0, trip_->awaySeconds - drawn);
    engine.SetPresence(ApplicationPresence::Background);
    if (realTime_) {
        std::this_thread::sleep_for(Seconds(hidden));
        // Without this, the deadlines missed while asleep would make Present run frames unpaced
        // until it caught up.
        nextFrame_ = std::chrono::steady_clock::now();
    }
    engine.SetPresence(ApplicationPresence::Focused, hidden);
    taken_ = TakenTrip{*leftAt_, engine.Clock().realtimeSinceStartup};
    return true;
}

double HeadlessFrontEnd::Present() {
    if (realTime_) {
        // Stepping from the previous deadline, not from now, keeps a late wake-up from
        // accumulating.
        nextFrame_ += Seconds(frameDelta_);
        std::this_thread::sleep_until(nextFrame_);
    }
    return frameDelta_;
}

}  // namespace platform
