/*
 * Holds the settings shared by all collider shapes and keeps the physics world informed of them.
 * Enabling registers the collider, disabling removes it, and a setter in between only marks the
 * shape as changed, leaving the rebuild to the world. The proxy pointers, managed by PhysicsWorld,
 * tell whether there is anything to mark.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

namespace platform {

// The proxy pointers are deliberately not copied: they belong to the other collider's
// registration, so a copy starts out unregistered.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() {
    if (PhysicsWorld* world = parked_ != nullptr ? Physics::FindWorld() : nullptr) world->DropParked(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    MarkShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    MarkShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    MarkShapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    // The registered body wins over the hierarchy, so the answer matches what the simulation uses
    // even if the object has since been moved under another parent.
    if (proxy_ != nullptr) return proxy_->body != nullptr ? proxy_->body->rigidBody : nullptr;
    for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
        if (RigidBody* body = node->gameObject().GetComponent<RigidBody>(); body && body->enabled())
            return body;
    }
    return nullptr;
}

void Collider::OnEnable() {
    Physics::World().AddCollider(*this);
}

void Collider::OnDisable() {
    // FindWorld is used because World would add a physics world just to remove something from it.
    if (PhysicsWorld* world = Physics::FindWorld()) world->RemoveCollider(*this);
}

void Collider::MarkShapeChanged() {
    // With neither proxy there are no Bullet objects to bring up to date.
    if (PhysicsWorld* world = proxy_ != nullptr || parked_ != nullptr ? Physics::FindWorld() : nullptr)
        world->MarkColliderChanged(*this);
}

}  // namespace platform
