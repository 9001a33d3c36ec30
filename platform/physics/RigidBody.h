#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

class btRigidBody;

namespace platform {

struct BodyProxy;

// Axes a body may not move along or turn about. Frozen axes ignore forces, contacts and the velocity
// that game code sets.
enum class BodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(BodyConstraints set, BodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

// How AddForce and AddTorque apply their vector: a force (N) or an acceleration (m/s^2, mass-
// independent) acts over the next step; an impulse (N*s) or a velocity change (m/s) acts at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a renderer should show the body between physics steps; stored for the front end.
enum class BodyInterpolation { None, Interpolate };

// A body moved by the physics world. Its shape is the union of the solid colliders on its object and
// on descendants without a body of their own. A dynamic body writes its pose to the transform after
// each physics step; a kinematic one follows its transform and pushes dynamic bodies. Moving the
// transform of either (directly or through a parent) teleports the body before the next step,
// keeping its velocity. Velocities set while the body is outside the world (object inactive) are kept
// and applied when it enters; forces outside the world, and velocities of kinematic bodies, are
// ignored. A body leaving the world keeps its velocity for its return.
//
// Forces act over the next physics step and are cleared after it. Angular velocities are in radians
// per second, world space. The body's frame in Bullet sits at its centre of mass.
class RigidBody final : public Component {
  public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // values below 1e-4 are raised to it
    bool isKinematic() const { return isKinematic_; }
    // Switching keeps the pose; a body that becomes kinematic loses its velocity.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    BodyConstraints constraints() const { return constraints_; }
    void SetConstraints(BodyConstraints constraints);
    BodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(BodyInterpolation interpolation) { interpolation_ = interpolation; }
    // Linear and angular drag (1/s): each step scales the velocity by 1 / (1 + drag * step).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Centre of mass in the object's local space (default: the object's origin).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vec3 localPoint);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    // SetVelocity and SetAngularVelocity in one call, for code that sets both every step.
    void SetVelocities(Vec3 velocity, Vec3 radiansPerSecond);
    // Velocity of a world point fixed to the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Pose of the body in the physics world (equal to the transform's after a step).
    Vec3 position() const;
    Quat rotation() const;

    bool IsSleeping() const;
    void WakeUp();

    // The Bullet body while the component is in the world, else null: for the vehicle layer, which
    // adds its own actions to the world. Do not change its flags, shape or mass through it.
    btRigidBody* bulletBody() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    // Bullet's factors filter forces and contacts; velocities that game code sets pass through them.
    Vec3 FilterLinear(Vec3 value) const;
    Vec3 FilterAngular(Vec3 value) const;

    BodyProxy* proxy_ = nullptr;   // while in the world
    BodyProxy* parked_ = nullptr;  // while out of it, keeping its Bullet objects
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    BodyConstraints constraints_ = BodyConstraints::None;
    BodyInterpolation interpolation_ = BodyInterpolation::None;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vec3 centerOfMass_{};
    // Kept while the body is outside the world.
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
};

}  // namespace platform
