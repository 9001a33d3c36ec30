#pragma once

#include "platform/engine/Behaviour.h"
#include "rewards/RewardType.h"

namespace game {

// Performs the grant of each reward kind on the game objects it finds when the grant runs; a grant
// whose target is not in the open scene (the results panel outside a race, the garage outside the main
// menu) does nothing. Kept for the whole run like AdManager: the first becomes Instance(), later copies
// remove themselves.
class RewardManager : public platform::Behaviour {
  public:
    static RewardManager* Instance();

    void Awake() override;

    void GiveReward(RewardType rewardType);
    // Lends the car on display for five minutes and opens its tuning menu.
    void TestDrive();

    static constexpr int kBaseCoinsReward = 2500;
};

}  // namespace game
