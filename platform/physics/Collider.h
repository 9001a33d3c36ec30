#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace platform {

class RigidBody;
struct ColliderProxy;

// Base of the shapes that take part in physics. A collider belongs to the nearest enabled RigidBody on
// its object or above it; without one it is static (moving its transform moves it, as a kinematic
// shape would). A trigger collider has no physical response: it reports OnTriggerEnter/Stay/Exit
// instead of collisions. The collider's layer is its object's layer.
//
// A collider enters the physics world when it becomes active-and-enabled, at its transform's pose,
// and leaves it when disabled or deactivated (its pairs are then dropped without exit callbacks).
class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    // Surface material: friction coefficient and restitution. A body takes its first solid collider's.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with (registered with the world), else the nearest enabled body
    // above it; null for a static collider.
    RigidBody* attachedRigidBody() const;

    // World axis-aligned box around the shape at the transform's current pose.
    virtual Bounds bounds() const = 0;
    // Point of the shape nearest to a world point; a point inside is its own closest point.
    virtual Vec3 ClosestPoint(Vec3 point) const = 0;

    // Builds the Bullet shape for the collider with its object's world scale. Physics layer only.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 worldScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider() = default;
    Collider(const Collider& other);
    // Tells the world that the shape changed, so it is rebuilt before the next step or query.
    void MarkShapeChanged();

  private:
    friend class PhysicsWorld;
    ColliderProxy* proxy_ = nullptr;   // while in the world
    ColliderProxy* parked_ = nullptr;  // while out of it, keeping its Bullet objects
    bool isTrigger_ = false;
    Vec3 center_{};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
};

}  // namespace platform
