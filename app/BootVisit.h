#pragma once

#include "app/RunOptions.h"

namespace app {

class Session;

// The start of the game as a player sees it: the boot scene, the consent dialog when it asks (answered
// as the options say), the loading screen and the start-up interstitial, up to the frame in which the
// main menu opened.
class BootVisit {
  public:
    BootVisit(const RunOptions& options, Session& session);

    // False when the main menu did not open within the longest boot the game allows.
    bool Visit();

  private:
    const RunOptions& options_;
    Session& session_;
};

}  // namespace app
