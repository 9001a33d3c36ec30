/*
 * Keeps a body's settings and velocities in fields and passes them on to its Bullet body while
 * proxy_ is set. Enabling hands the component to PhysicsWorld and disabling takes it back, so
 * proxy_ decides the path in nearly every method: reads come from Bullet when it is set and from
 * the fields or the transform otherwise. Setters that Bullet has to know about store the field
 * first and then ask the world to apply the settings, which reads them from this object. Forces
 * need a body in the world and are dropped without one.
 */
#include "platform/physics/RigidBody.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace platform {

using bullet::ToBullet;
using bullet::ToVec3;

namespace {

// Bullet's activate(true), asked several times a step by every driven body, is a call out of the
// library that only clears the sleep timer of a body already awake: that much is done here.
void Activate(btRigidBody& body) {
    if (body.getActivationState() == ACTIVE_TAG) {
        body.setDeactivationTime(0.0f);
    } else {
        // The forced form also wakes kinematic objects, which activate(false) leaves alone.
        body.activate(true);
    }
}

}  // namespace

// proxy_ and parked_ are left at null, so the copy never shares the source's Bullet body. The
// velocities go through the accessors because the source's own fields can be out of date while it
// is in the world.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      interpolation_(other.interpolation_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      centerOfMass_(other.centerOfMass_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

RigidBody::~RigidBody() {
    if (PhysicsWorld* world = parked_ != nullptr ? Physics::FindWorld() : nullptr) world->DropParked(*this);
}

void RigidBody::OnEnable() {
    Physics::World().AddBody(*this);
}

void RigidBody::OnDisable() {
    // FindWorld may give null, in which case there is nothing to leave.
    if (PhysicsWorld* world = Physics::FindWorld()) world->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
    // Bullet takes a mass of zero to mean a static body, so SetMass(0) stores 0.0001 instead.
    mass_ = std::max(mass, 1e-4f);
    if (PhysicsWorld* world = proxy_ != nullptr ? Physics::FindWorld() : nullptr)
        world->ApplyBodySettings(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Written straight to the fields, since SetVelocity and SetAngularVelocity return early once
    // isKinematic_ is true.
    if (kinematic) velocity_ = angularVelocity_ = Vec3{};
    if (PhysicsWorld* world = proxy_ != nullptr ? Physics::FindWorld() : nullptr)
        world->ApplyBodySettings(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    if (PhysicsWorld* world = proxy_ != nullptr ? Physics::FindWorld() : nullptr)
        world->ApplyBodySettings(*this);
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    // Setting the current velocities again runs them through the filters with the constraints just
    // stored, so motion along a newly frozen axis stops: (3, 0, 5) under FreezePositionX becomes
    // (0, 0, 5). Lifting a constraint later does not bring the lost part back.
    SetVelocity(velocity());
    SetAngularVelocity(angularVelocity());
    if (PhysicsWorld* world = proxy_ != nullptr ? Physics::FindWorld() : nullptr)
        world->ApplyBodySettings(*this);
}

void RigidBody::SetDrag(float drag) {
    // A negative drag would speed the body up, so it is raised to zero. Only the field changes;
    // the world is not told.
    drag_ = std::max(drag, 0.0f);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
}

void RigidBody::SetCenterOfMass(Vec3 localPoint) {
    if (centerOfMass_ == localPoint) return;
    centerOfMass_ = localPoint;
    if (proxy_ != nullptr) {
        // The body's frame sits at its centre of mass, so its shape is laid out anew.
        proxy_->rebuild = true;
        // Only flags are raised here, so until the world rebuilds the body, worldCenterOfMass()
        // still answers from the old frame.
        if (PhysicsWorld* world = Physics::FindWorld()) world->topologyChanged_ = true;
    }
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (proxy_ != nullptr) return ToVec3(proxy_->body->getWorldTransform().getOrigin());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 RigidBody::FilterLinear(Vec3 value) const {
    // The axes are the world's, not the object's. FreezePosition holds all three bits, so it
    // passes each of these tests.
    if (HasConstraint(constraints_, BodyConstraints::FreezePositionX)) value.x = 0.0f;
    if (HasConstraint(constraints_, BodyConstraints::FreezePositionY)) value.y = 0.0f;
    if (HasConstraint(constraints_, BodyConstraints::FreezePositionZ)) value.z = 0.0f;
    return value;
}

Vec3 RigidBody::FilterAngular(Vec3 value) const {
    if (HasConstraint(constraints_, BodyConstraints::FreezeRotationX)) value.x = 0.0f;
    if (HasConstraint(constraints_, BodyConstraints::FreezeRotationY)) value.y = 0.0f;
    if (HasConstraint(constraints_, BodyConstraints::FreezeRotationZ)) value.z = 0.0f;
    return value;
}

Vec3 RigidBody::velocity() const {
    return proxy_ != nullptr ? ToVec3(proxy_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    velocity_ = FilterLinear(velocity);
    if (proxy_ == nullptr) return;
    proxy_->body->setLinearVelocity(ToBullet(velocity_));
    Activate(*proxy_->body);
}

Vec3 RigidBody::angularVelocity() const {
    return proxy_ != nullptr ? ToVec3(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (isKinematic_) return;
    angularVelocity_ = FilterAngular(radiansPerSecond);
    if (proxy_ == nullptr) return;
    proxy_->body->setAngularVelocity(ToBullet(angularVelocity_));
    Activate(*proxy_->body);
}

// Same steps as the two single setters, but the body is activated once instead of twice.
void RigidBody::SetVelocities(Vec3 velocity, Vec3 radiansPerSecond) {
    if (isKinematic_) return;
    velocity_ = FilterLinear(velocity);
    angularVelocity_ = FilterAngular(radiansPerSecond);
    if (proxy_ == nullptr) return;
    proxy_->body->setLinearVelocity(ToBullet(velocity_));
    proxy_->body->setAngularVelocity(ToBullet(angularVelocity_));
    Activate(*proxy_->body);
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
    // The turning part is the cross product of the spin and the arm from the centre of mass. With
    // velocity (10, 0, 0), spin (0, 2, 0) and a point 3 m along z from the centre, it adds (6, 0,
    // 0), giving (16, 0, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    // Acting at the centre of mass makes the arm zero, so the force adds no turn.
    AddForceAtPosition(force, worldCenterOfMass(), mode);
}

void RigidBody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_) return;
    btRigidBody& body = *proxy_->body;
    // Bullet takes the point of attack relative to the centre of mass, in world axes.
    const btVector3 arm = ToBullet(worldPoint - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(ToBullet(force), arm);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so 5 m/s^2 on a 1200 kg body goes in as 6000 N.
            body.applyForce(ToBullet(force * mass_), arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(ToBullet(force), arm);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(ToBullet(force * mass_), arm);
            break;
    }
    Activate(body);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (proxy_ == nullptr || isKinematic_) return;
    btRigidBody& body = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBullet(torque));
            break;
        case ForceMode::Acceleration:
            // Torque that gives this angular acceleration whatever the inertia.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBullet(torque));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBullet(torque));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity bypasses Bullet's angular factor, which the torque calls above
            // apply themselves, so frozen axes are filtered out here.
            body.setAngularVelocity(body.getAngularVelocity() + ToBullet(FilterAngular(torque)));
            break;
    }
    Activate(body);
}

void RigidBody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

Vec3 RigidBody::position() const {
    if (proxy_ == nullptr) return transform().position();
    const btTransform& pose = proxy_->body->getWorldTransform();
    const Quat turn = rotation();
    // Bullet's origin is the centre of mass, so the scaled and turned offset is taken off to reach
    // the object's origin. With a centre at (0, -0.5, 0), scale 2 and no turn, a Bullet origin at
    // height 4 gives a position at height 5.
    return ToVec3(pose.getOrigin()) - turn * (centerOfMass_ * proxy_->scale);
}

Quat RigidBody::rotation() const {
    if (proxy_ == nullptr) return transform().rotation();
    return bullet::ToQuat(proxy_->body->getWorldTransform().getRotation());
}

bool RigidBody::IsSleeping() const {
    // A body outside the world or a kinematic one never counts as sleeping.
    return proxy_ != nullptr && !isKinematic_ && !proxy_->body->isActive();
}

void RigidBody::WakeUp() {
    if (proxy_ != nullptr) Activate(*proxy_->body);
}

btRigidBody* RigidBody::bulletBody() const {
    // The proxy keeps ownership; callers must not delete the pointer.
    return proxy_ != nullptr ? proxy_->body.get() : nullptr;
}

}  // namespace platform
