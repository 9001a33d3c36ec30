#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <optional>

namespace platform {

class RigidBody;

// Spring of a wheel's suspension: force per metre of compression, damping per m/s, and the rest
// position as a fraction of the suspension distance (0 fully extended, 1 fully compressed).
struct SuspensionSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// A wheel's data for the vehicle layer, which reads the settings, drives the torques and steering,
// and simulates the wheel (this component applies no forces itself and is no collision shape).
// The wheel hangs from its transform's position (+ center) along the object's down axis.
class WheelCollider final : public Component {
  public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    // Travel of the suspension in metres.
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance) { suspensionDistance_ = distance; }
    float mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass; }
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center) { center_ = center; }
    SuspensionSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(SuspensionSpring spring) { spring_ = spring; }
    // Grip multipliers along and across the wheel.
    float forwardStiffness() const { return forwardStiffness_; }
    void SetForwardStiffness(float stiffness) { forwardStiffness_ = stiffness; }
    float sidewaysStiffness() const { return sidewaysStiffness_; }
    void SetSidewaysStiffness(float stiffness) { sidewaysStiffness_ = stiffness; }

    // Set by the vehicle layer: drive and brake torque (N*m), steering angle (degrees about the
    // wheel's up axis), and the wheel's spin it computed (revolutions per minute).
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque) { motorTorque_ = torque; }
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque) { brakeTorque_ = torque; }
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }
    float rpm() const { return rpm_; }
    void SetRpm(float rpm) { rpm_ = rpm; }

    // World point the suspension hangs from.
    Vec3 worldCenter() const;
    // The body the wheel belongs to (nearest enabled one on its object or above), or null.
    RigidBody* attachedRigidBody() const;
    // Nearest solid ground under the wheel within suspension distance + radius, along the object's
    // down axis, ignoring triggers and the colliders of the wheel's own body.
    std::optional<RaycastHit> GetGroundHit(std::uint32_t layerMask = kAllLayersMask) const;

  private:
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float mass_ = 20.0f;
    Vec3 center_{};
    SuspensionSpring spring_;
    float forwardStiffness_ = 1.0f;
    float sidewaysStiffness_ = 1.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float rpm_ = 0.0f;
};

}  // namespace platform
