#pragma once

#include "app/RunOptions.h"

#include <functional>
#include <string>

namespace app {

// The start of the game as a player sees it: the boot scene, the consent dialog when it asks (answered
// as the options say), the loading screen and the start-up interstitial, up to the frame in which the
// main menu opened.
class BootVisit {
  public:
    // `step` runs one frame; `note` records a stage of the session as it happens.
    BootVisit(const RunOptions& options, std::function<void()> step, std::function<void(std::string)> note);

    // False when the main menu did not open within the longest boot the game allows.
    bool Visit(double frameDelta);

  private:
    const RunOptions& options_;
    std::function<void()> step_;
    std::function<void(std::string)> note_;
};

}  // namespace app
