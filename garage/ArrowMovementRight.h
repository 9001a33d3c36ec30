#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace game {

// Makes a browsing arrow slide between the world x positions 2100 and 2075 and back, with a rest after
// the outward slide, on game time, for as long as its object is active.
class ArrowMovementRight : public platform::Behaviour {
  public:
    void Start() override;

    platform::Routine MoveArrow();

    static constexpr float kRestX = 2100.0f;
    static constexpr float kOutX = 2075.0f;

    float moveSpeed = 50.0f;
    float waitTime = 1.0f;
    platform::Vec3 initialPosition{};
    platform::Vec3 targetPosition{};
};

}  // namespace game
