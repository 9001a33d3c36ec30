#pragma once

#include <memory>
#include <span>

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;
class btDynamicsWorld;
struct btWheelInfo;

namespace platform {

class RigidBody;
class WheelCollider;

// Wheel rays with the chassis's own collision filter, skipping the chassis and triggers: the rays a
// car's wheels cast (a benchmark's bare Bullet world takes them too).
std::unique_ptr<btVehicleRaycaster> MakeWheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis);
// Hangs the wheels on a Bullet vehicle whose chassis stands for `body`, as a car's own vehicle has them
// (suspension, grip, roll), so a bare Bullet world can drive a copy of the car.
void AddWheels(btRaycastVehicle& vehicle, const RigidBody& body, std::span<WheelCollider* const> wheels);

// The Bullet side of a car: a raycast vehicle action on the car's Bullet body, one Bullet wheel per
// wheel collider, run by the physics world inside its step. A copy starts unbuilt: the Bullet
// objects belong to one car.
class RaycastVehicle {
  public:
    RaycastVehicle();
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) : RaycastVehicle() {}
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Builds the vehicle for the body's current Bullet body and the wheels (again when the body was
    // rebuilt or `rebuild` is set). False while the body is outside the physics world.
    bool Sync(RigidBody& body, std::span<WheelCollider* const> wheels, bool rebuild);
    // Takes the vehicle out of the physics world.
    void Release();

    // Drive force (N, along the wheel), brake (largest impulse per step, N*s) and steering (radians,
    // positive toward +x) of wheel `index` for the next step.
    void SetWheel(int index, float engineForce, float brakeImpulse, float steerRadians);
    bool IsGrounded(int index) const;
    // Spin of wheel `index` in revolutions per minute during the last step.
    float WheelRpm(int index, float fixedDeltaTime) const;
    // How far wheel `index` hangs below its suspension's top (metres); -1 before the vehicle is built.
    float SuspensionLength(int index) const;
    int wheelCount() const;

  private:
    // Wheel `index` of the built vehicle, or null.
    btWheelInfo* Wheel(int index) const;

    btDynamicsWorld* world_ = nullptr;
    btRigidBody* body_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace platform
