#pragma once

#include "app/RunOptions.h"
#include "platform/engine/Event.h"

#include <optional>

namespace app {

class Session;

// The race as the runner drives it: the autopilot has the car from the countdown until the run ends (a
// hard hit, the time-attack clock, the bomb, or the driver giving up after --max-seconds); then the
// driver presses the crash screen's button, takes the results panel's 3x offer when asked to, and waits
// for the end menu with no ad on the screen. Every wait is bounded by the game's own (see GameBounds);
// what it sees goes to the session's record.
class RaceVisit {
  public:
    // Listens to the race from now on: construct it before the race scene opens.
    RaceVisit(const RunOptions& options, Session& session);
    ~RaceVisit();
    RaceVisit(const RaceVisit&) = delete;
    RaceVisit& operator=(const RaceVisit&) = delete;

    // From the race scene's opening to the end of the run; false when the run did not end in time.
    bool Drive();
    // From the end of the run to the end menu; then reads the race and the results panel (also after a
    // run that did not end). False when the end menu did not come, or an ad or the 3x video did not end.
    bool Finish();

  private:
    bool BannerOnScreen() const;
    void TakeTripleCoins();
    bool WatchingTripleCoins() const;
    void ReadRace();

    const RunOptions& options_;
    Session& session_;
    platform::SubscriptionId spawned_ = 0;
    platform::SubscriptionId started_ = 0;
    platform::SubscriptionId died_ = 0;
    double startedAt_ = -1.0;  // game time
    bool runEnded_ = false;
    bool crashButtonPressed_ = false;
    std::optional<int> coinsBeforeTriple_;  // set when the 3x offer was taken
    int rewardedEndsBeforeTriple_ = 0;
};

}  // namespace app
