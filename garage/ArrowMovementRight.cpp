/*
 * Feeds the back-and-forth motion of ArrowMovement with world positions instead of scales.
 */
#include "garage/ArrowMovementRight.h"

#include "garage/ArrowMovement.h"

namespace game {

void ArrowMovementRight::Start() {
    const platform::Vec3 at = transform().position();
    // Only x is fixed; y and z stay as placed. The 25 units at the default speed of 50 take 0.5 s
    // each way.
    initialPosition = {kRestX, at.y, at.z};
    targetPosition = {kOutX, at.y, at.z};
    StartRoutine(MoveArrow());
}

platform::Routine ArrowMovementRight::MoveArrow() {
    return ArrowMovement::BackAndForth([this](platform::Vec3 position) { transform().SetPosition(position); },
                                       initialPosition, targetPosition, moveSpeed, waitTime);
}

}  // namespace game
