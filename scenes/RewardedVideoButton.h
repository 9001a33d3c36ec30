#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

namespace scenes {

// A button of the main menu that asks the ad service for a rewarded video of one placement (test drive,
// tuning bonus); what the reward grants is the rewards' dispatch. Without a service ready it warns and
// asks for a video to be loaded, so a later press may find one.
class RewardedVideoButton : public platform::Behaviour {
  public:
    void Request();

    std::string placementName;
};

}  // namespace scenes
