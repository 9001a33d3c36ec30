#pragma once

#include "platform/engine/Behaviour.h"
#include "rewards/RewardGrant.h"
#include "rewards/RewardType.h"

#include <vector>

namespace game {

// Performs the grant of each reward kind. A watched video is never lost: what the stored state can
// pay (coins, cars, the daily reward's claim, the tuning bonus of the car asked for) is paid at once,
// wherever the video pays; a grant that needs its scene (a test drive in the garage, nitro for the car
// on display, the 3x of the run's results panel) waits for it, tried again every frame, and a warning
// at the end of the session names any that never found it. Kept for the whole run like AdManager: the
// first becomes Instance(), later copies remove themselves.
class RewardManager : public platform::Behaviour {
  public:
    static RewardManager* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Grants the reward with what the open scene holds for it now.
    void GiveReward(RewardType rewardType);
    void GiveReward(RewardGrant grant);
    // Lends the car on display for five minutes and opens its tuning menu.
    void TestDrive();

    static constexpr int kBaseCoinsReward = 2500;

  private:
    // False while the grant's target is not there.
    static bool TryGrant(const RewardGrant& grant);

    std::vector<RewardGrant> waiting_;
};

}  // namespace game
