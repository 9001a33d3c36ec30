#pragma once

#include "platform/frontend/FrontEnd.h"

#include <chrono>
#include <optional>

namespace platform {

// A trip to the background that the headless runner simulates: once the real clock reaches
// `atSeconds`, the game goes away for `awaySeconds` of real time and comes back. It goes as a switch
// to another app does: the game loses focus and is still drawn while the system's app switcher shows
// it (the first second of the trip at most), then it is in the background, with no frames, for the
// rest.
struct BackgroundTrip {
    double atSeconds = 0.0;
    double awaySeconds = 0.0;
};

// No picture, no sound, no input: frames advance by a fixed delta, back to back or, in real time,
// paced to the wall clock. It can take the game on one trip to the background, as a player who
// switches to another app and back would.
class HeadlessFrontEnd final : public FrontEnd {
  public:
    // A rate that is not a positive number runs at 60 frames per second.
    explicit HeadlessFrontEnd(double framesPerSecond, bool realTime = false,
                              std::optional<BackgroundTrip> trip = std::nullopt);

    // Takes the trip, between two frames, once it is due: the focus goes, frames go on for the
    // switcher's time, then the background and the return come between two frames.
    bool ProcessInput() override;
    double Present() override;

    // Plans the one trip, in place of one planned before; nothing once a trip has begun.
    void PlanTrip(BackgroundTrip trip);
    // The trip planned and not yet over.
    std::optional<BackgroundTrip> pendingTrip() const { return taken_ ? std::nullopt : trip_; }

    double frameDelta() const { return frameDelta_; }

    // The real clock as the game left and as it came back, once the trip was taken.
    struct TakenTrip {
        double leftAt;
        double returnedAt;
    };
    std::optional<TakenTrip> takenTrip() const { return taken_; }

  private:
    double frameDelta_;
    bool realTime_;
    std::chrono::steady_clock::time_point nextFrame_;
    std::optional<BackgroundTrip> trip_;
    std::optional<double> leftAt_;
    std::optional<TakenTrip> taken_;
};

}  // namespace platform
