#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <span>
#include <vector>

namespace platform {

class Collider;
class PhysicsWorld;
class RigidBody;

// One point of contact between the receiving collider and the other one.
struct ContactPoint {
    Vec3 point{};             // world position on the other collider's surface
    Vec3 normal{};            // unit normal, pointing from the other collider toward the receiver
    float separation = 0.0f;  // negative while the two shapes overlap
    float impulse = 0.0f;     // impulse the solver applied at this point in the step (N*s, >= 0)
};

// What a collision callback (OnCollisionEnter/Stay/Exit) hears about a contact, from the side of
// the receiving object. Built by the physics step; valid for the length of the callback (copy it to
// keep it: a copy holds its own contact points; its references stay safe, they read as empty once
// their targets are destroyed).
struct Collision {
    Collision() = default;
    Collision(const Collision& other);
    Collision& operator=(const Collision& other);

    Ref<Collider> thisCollider;  // the receiver's collider in this contact
    Ref<Collider> collider;      // the other collider
    Ref<RigidBody> rigidBody;    // the other collider's body; empty for a static collider
    Ref<GameObject> gameObject;  // the other collider's object
    // Sum of the impulses the solver applied over every contact point of the pair in this step,
    // as a vector along the contact normals (pushing the receiver away from the other), in N*s.
    // A resting body of mass m gives m * g * fixed step; a head-on hit gives about mass * speed.
    Vec3 impulse{};
    // Velocity of the receiver's body minus the other's, both as they were before the step.
    Vec3 relativeVelocity{};

    // The contact points (none for OnCollisionExit), gathered on the first call.
    std::span<const ContactPoint> contacts() const;
    int contactCount() const { return contactCount_; }
    float impulseMagnitude() const { return glm::length(impulse); }

  private:
    friend class PhysicsWorld;
    mutable const PhysicsWorld* source_ = nullptr;  // the world that still holds the points, until gathered
    int contactCount_ = 0;
    mutable std::vector<ContactPoint> contacts_;
};

}  // namespace platform
