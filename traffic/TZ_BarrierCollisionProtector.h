#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarController.h"

#include <cstdint>
#include <vector>

namespace platform {
class RigidBody;
}

namespace game {

// A trigger volume along a road-side barrier: every physics step it pushes a car inside it back
// toward the road and takes away its sideways slide and its yaw and roll spin.
class TZ_BarrierCollisionProtector : public platform::Behaviour {
  public:
    enum class CollisionSide { Left = 0, Right = 1 };
    // It pushes cars only: the physics step pairs its trigger with nothing else.
    using TriggerSubject = platform::CarController;

    void OnTriggerStay(platform::Collider& other) override;

    CollisionSide collisionSide = CollisionSide::Left;

    static constexpr float kPushAcceleration = 50.0f;

  private:
    // Bodies already pushed in the current physics step: a car whose several colliders stay inside
    // is pushed once, like a car with one.
    std::vector<platform::Ref<platform::RigidBody>> pushedThisStep_;
    std::uint64_t pushedStep_ = 0;
};

}  // namespace game
