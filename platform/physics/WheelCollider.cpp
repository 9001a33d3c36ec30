/*
 * Finds the body a wheel belongs to and the ground below it, searching afresh on each call.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace platform {

Vec3 WheelCollider::worldCenter() const {
    return transform().TransformPoint(center_);
}

RigidBody* WheelCollider::attachedRigidBody() const {
    for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
        if (RigidBody* body = node->gameObject().GetComponent<RigidBody>(); body && body->enabled())
            return body;
    }
    return nullptr;
}

std::optional<RaycastHit> WheelCollider::GetGroundHit(std::uint32_t layerMask) const {
    const RigidBody* own = attachedRigidBody();
    // Hits come sorted by distance, so the first one off the wheel's own body is the nearest
    // ground.
    for (const RaycastHit& hit :
         Physics::RaycastAll(worldCenter(), -transform().up(), suspensionDistance_ + radius_, layerMask,
                             TriggerRule::Ignore)) {
        // Without the null test, a wheel with no body would skip static ground, whose rigidBody is
        // empty too.
        if (own == nullptr || hit.rigidBody.Get() != own) return hit;
    }
    return std::nullopt;
}

}  // namespace platform
