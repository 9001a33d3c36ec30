#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace game {

class IWorldShiftListener;

// Keeps coordinates small: once the player's vehicle reaches z = zLimit, the traffic container, the
// road copies, the player's vehicle, the race camera and the live boosters move back by zLimit
// along z in one step, between two frames. Everything else keeps its place.
class TZ_FixFloatingOrigin : public platform::Behaviour {
  public:
    void Start() override;
    void Update() override;

    // Performs one shift. Objects that are missing are left out; the player's run state hears of
    // the shift so that the jump is not counted as travel.
    void ResetBack();

    float zLimit = 1000.0f;
    // The objects moved by the last shift, in the order they were gathered.
    std::vector<platform::Ref<platform::GameObject>> targets;

  private:
    // Kept from one shift to the next, so that a shift allocates nothing.
    std::vector<IWorldShiftListener*> listeners_;
};

}  // namespace game
