#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// The reward buttons' entries: each asks AdManager for a video of its reward, requested for the
// placement of the same name. Without a manager a press does nothing.
class RewardButtonHandler : public platform::Behaviour {
  public:
    void OnWatchAdForTripleCoins();
    void OnWatchAdForDailyReward();
    void OnWatchAdForTestDrive();
    void OnWatchAdToUnlockAllCars();
    void OnWatchAdForTuningBonus();
    void OnWatchAdForBaseCoins();
    void OnWatchAdForNitroOffer();
};

}  // namespace game
