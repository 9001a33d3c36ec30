#pragma once

#include "app/RunOptions.h"
#include "app/StageBudget.h"
#include "platform/frontend/HeadlessFrontEnd.h"

#include <optional>

// The longest each stage of the session can take, read from the game's own settings in the open scene:
// its watchdogs, delays and caps, each at its bound. The stages wait no longer than these.
namespace app::bounds {

// From the boot scene's first frame to the main menu: the hosted services, the start-up gate and its ad.
StageBudget Boot();
// The main menu hidden behind one of its staged interstitials or the ad-break popup.
StageBudget MenuAway();
// The daily reward popup's skip button counting down.
StageBudget SkipCountdown();
// One rewarded video, from the show to its end.
StageBudget RewardedVideo();
// From the race scene's start to the end of the run: the countdown, the run up to the driver giving
// up, and the trip away still to come with the return ad after it.
StageBudget Run(const RunOptions& options, const std::optional<platform::BackgroundTrip>& trip);
// From the end of the run to the end menu: the crash interstitial, the finish delay and the results.
StageBudget Finish();
// The results panel's total sliding in and counting up to `amount`.
StageBudget CountUp(int amount);
// A scene load that needs no more than frames.
StageBudget SceneLoad();

}  // namespace app::bounds
