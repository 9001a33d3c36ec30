/*
 * Reacts to a car staying in the trigger: its first contact in a physics step pushes the body
 * along world x and overwrites its velocities, and further contacts of that body in the step are
 * ignored.
 */
#include "traffic/TZ_BarrierCollisionProtector.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>

namespace game {

void TZ_BarrierCollisionProtector::OnTriggerStay(platform::Collider& other) {
    // The collider may sit on a child, so the car is looked up at the root.
    const auto* car = other.transform().root().gameObject().GetComponent<platform::CarController>();
    if (car == nullptr) return;
    platform::RigidBody* body = car->rigidBody();
    if (body == nullptr) return;

    const std::uint64_t step = platform::Engine::Current().Clock().physicsSteps;
    // A new step number makes the list stale.
    if (step != pushedStep_) {
        pushedThisStep_.clear();
        pushedStep_ = step;
    }
    if (std::any_of(pushedThisStep_.begin(), pushedThisStep_.end(),
                    [&](const auto& pushed) { return pushed == body; })) {
        return;
    }
    pushedThisStep_.emplace_back(body);

    // Left pushes toward +x, Right toward -x.
    const float away = collisionSide == CollisionSide::Left ? kPushAcceleration : -kPushAcceleration;
    body->AddForce({away, 0.0f, 0.0f}, platform::ForceMode::Acceleration);
    const platform::Vec3 velocity = body->velocity();
    body->SetVelocity({0.0f, velocity.y, velocity.z});
    body->SetAngularVelocity({body->angularVelocity().x, 0.0f, 0.0f});
}

}  // namespace game
