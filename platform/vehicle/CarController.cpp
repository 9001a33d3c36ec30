/*
 * Drives a car from its inputs and shows the result on its wheel models and lights. Each physics
 * step collects the live wheels, syncs them with the simulated vehicle, reads the inputs, sets
 * force, brake and steering per wheel, steadies the body and derives gear and engine speed. Each
 * drawn frame then poses the wheel models from the state those steps left in the wheel colliders
 * and the vehicle. The lists of wheels, steering flags and model poses share one index, so
 * RefreshWheels rebuilds them together. The sign in direction_ decides what the pedals do, and the
 * queries for braking and nitro read it too.
 */
#include "platform/vehicle/CarController.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CarInputProvider.h"
#include "platform/vehicle/Vehicles.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {
namespace {

constexpr float kKmhPerMs = 3.6f;
// Engine torque to wheel torque through gearbox and final drive, taken as one fixed ratio.
constexpr float kDriveRatio = 22.0f;
// Share of the top speed over which the drive force fades to zero.
constexpr float kTopSpeedFade = 0.03f;
constexpr float kMaxLateralAcceleration = 10.0f;  // m/s^2 at full lock
// Nitro multiplies the wheel torque by the first factor and the forward speed limit by the second,
// so a maxSpeed of 200 becomes 230 km/h.
constexpr float kNitroForce = 1.6f;
constexpr float kNitroTopSpeed = 1.15f;
constexpr float kHandbrakeFactor = 2.0f;
constexpr float kEngineBraking = 0.02f;  // share of the brake torque while coasting
// Reverse can engage while the car still rolls forward below this speed, and forward drive while
// it rolls back below it, so a change of direction needs no full stop.
constexpr float kReverseSwitchKmh = 3.0f;
constexpr float kBrakePressed = 0.1f;
// The speed of a velocity along the car's forward axis, km/h.
float KmhAlong(const Transform& car, Vec3 velocity) {
    return glm::dot(velocity, car.forward()) * kKmhPerMs;
}

// The models of left wheels are turned half round, to show their outer face.
const Quat kLeftWheelTurn = math::AngleAxis(180.0f, math::Up());

}  // namespace

// The centre of mass is placed before the wheels are listed, because RefreshWheels tells front
// wheels from rear ones by it.
void CarController::Awake() {
    RigidBody* body = rigidBody();
    if (body != nullptr && centerOfMass) {
        body->SetCenterOfMass(transform().InverseTransformPoint(centerOfMass->position()));
    }
    RefreshWheels();
    ApplyLights();
}

void CarController::OnEnable() {
    // Disabling released the vehicle, so the next sync has to be told that the wheels are new to
    // it.
    wheelsChanged_ = true;
}

void CarController::OnDisable() {
    vehicle_.Release();
}

void CarController::RefreshWheels() {
    wheels_.clear();
    steers_.clear();
    poses_.clear();
    const RigidBody* body = rigidBody();
    const float centre = body != nullptr ? body->centerOfMass().z : 0.0f;
    float front = 0.0f;
    float rear = 0.0f;
    for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        const float z = transform().InverseTransformPoint(wheel->worldCenter()).z;
        wheels_.emplace_back(wheel);
        // Wheels ahead of the centre of mass steer; the others take the drive and the handbrake.
        steers_.push_back(z > centre ? 1 : 0);
        ModelPose& pose = poses_.emplace_back();
        pose.left = transform().InverseTransformPoint(wheel->transform().position()).x < 0.0f;
        // Both ends start at zero, so the span is the true wheelbase when the axles lie on either
        // side of the car's origin: 1.3 and -1.3 give 2.6. A span of 0.1 or less keeps the earlier
        // value, which the steering limit depends on.
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    if (front - rear > 0.1f) wheelBase_ = front - rear;
    wheelsChanged_ = true;
}

void CarController::FixedUpdate() {
    RigidBody* body = rigidBody();
    if (body == nullptr) return;
    liveWheels_.clear();
    for (const Ref<WheelCollider>& wheel : wheels_) {
        if (wheel) liveWheels_.push_back(wheel.Get());
    }
    // A wheel has gone since the lists were built. They are rebuilt and this step is skipped,
    // which lets Drive use each wheel without checking it.
    if (liveWheels_.size() != wheels_.size()) {
        RefreshWheels();
        return;
    }
    // The flag is cleared after a successful sync, so a change of wheels is reported again on the
    // next step if this one fails.
    if (!vehicle_.Sync(*body, liveWheels_, wheelsChanged_)) return;
    wheelsChanged_ = false;
    const float deltaTime = Time::FixedDeltaTime();
    // Read before the kinematic check, so a car moved by other means still has current inputs for
    // its brake and flame queries.
    inputs_ = ReadInputs(deltaTime);
    if (body->isKinematic()) return;
    // The wheels touch the road as the last world step left them, for the drive and the helpers alike.
    const int grounded = groundedWheelCount();
    Drive(*body, grounded, deltaTime);
    ApplyHelpers(*body, grounded);
    UpdateEngine(*body);
}

void CarController::Update() {
    PoseWheelModels(Time::DeltaTime());
    if (!exhaustFlameShows()) return;
    const Vehicles::ExhaustFlameHook& hook = Vehicles::exhaustFlameHook();
    if (hook) hook(*this);
}

CarInputs CarController::ReadInputs(float deltaTime) {
    CarInputs read;
    bool playerInput = false;
    if (controllable) {
        if (CarInputProvider* provider = provider_.GetComponent(
                gameObject(), [](const CarInputProvider& candidate) { return candidate.enabled(); })) {
            read = provider->ReadInputs(*this, deltaTime);
            playerInput = provider->IsPlayerInput();
        }
    }
    // The hook runs even when the car is not controllable, starting from default inputs. Its last
    // argument is true just for a controllable car whose provider is a player's.
    const Vehicles::InputHook& hook = Vehicles::inputHook();
    if (hook) hook(*this, read, controllable && playerInput);
    // Clamping after the hook holds whatever it leaves in the inputs to the ranges Drive expects.
    read.throttle = std::clamp(read.throttle, 0.0f, 1.0f);
    read.brake = std::clamp(read.brake, 0.0f, 1.0f);
    read.steer = std::clamp(read.steer, -1.0f, 1.0f);
    read.handbrake = std::clamp(read.handbrake, 0.0f, 1.0f);
    return read;
}

void CarController::Drive(RigidBody& body, int groundedWheels, float deltaTime) {
    const Vec3 velocity = body.velocity();
    const float along = KmhAlong(transform(), velocity);
    // Going into reverse takes the brake without throttle at low speed; coming out needs just the
    // throttle. The direction is settled first because the pedals, the speed limit and
    // nitroActive() below depend on it.
    if (direction_ > 0 && inputs_.brake > 0.1f && inputs_.throttle < 0.1f && along < kReverseSwitchKmh) {
        direction_ = -1;
    } else if (direction_ < 0 && inputs_.throttle > 0.1f && along > -kReverseSwitchKmh) {
        direction_ = 1;
    }
    // In reverse the pedals swap: the brake pedal drives backwards, the throttle brakes.
    const float drive = engineRunning ? (direction_ > 0 ? inputs_.throttle : inputs_.brake) : 0.0f;
    const float braking = direction_ > 0 ? inputs_.brake : inputs_.throttle;
    const bool nitro = nitroActive();
    const float limit = direction_ > 0 ? maxSpeed * (nitro ? kNitroTopSpeed : 1.0f) : reverseSpeed;
    // Multiplying by the direction makes the speed positive in reverse as well. With a limit of
    // 200 the fade covers the last 6 km/h: full force up to 194, half at 197, none from 200 on.
    const float fade =
        std::clamp((limit - along * static_cast<float>(direction_)) / (limit * kTopSpeedFade), 0.0f, 1.0f);
    const float wheelTorque = drive * maxEngineTorque * kDriveRatio * fade * (nitro ? kNitroForce : 1.0f) *
                              static_cast<float>(direction_);

    const float metresPerSecond = glm::length(velocity);
    float lock = steerAngle * math::kDegToRad;
    if (metresPerSecond > 1.0f) {
        // Turning at v needs a sideways acceleration of v^2 / radius, and the wheel angle is about
        // atan(wheelbase / radius). With a wheelbase of 2.6 at 20 m/s this gives atan(26 / 400),
        // about 3.7 degrees, however large steerAngle is.
        lock = std::min(
            lock, std::atan(kMaxLateralAcceleration * wheelBase_ / (metresPerSecond * metresPerSecond)));
    }
    const float steer = inputs_.steer * lock;

    int driven = 0;
    for (const char steers : steers_) driven += steers ? 0 : 1;
    for (std::size_t index = 0; index < wheels_.size(); ++index) {
        WheelCollider& wheel = *wheels_[index];
        const bool front = steers_[index] != 0;
        // The floor keeps the divisions by the radius below finite.
        const float radius = std::max(wheel.radius(), 0.05f);
        const float handbrake = front ? 0.0f : inputs_.handbrake;
        float brakeShare = braking + handbrake * kHandbrakeFactor;
        float motor = 0.0f;
        // Braking or the handbrake cuts the drive, and the rear wheels share the torque equally.
        if (!front && driven > 0 && brakeShare <= 0.01f) motor = wheelTorque / static_cast<float>(driven);
        // Front wheels have no motor, so they get this light drag even while the rear ones drive.
        if (motor == 0.0f && brakeShare <= 0.01f) brakeShare = kEngineBraking;
        // Torque over radius is a force, and times the step an impulse: 3000 at a radius of 0.3
        // over 0.02 s gives 200. The vehicle takes forces, impulses and radians, while the wheel
        // collider is given torques and degrees.
        const float brakeImpulse = brakeShare * brakeTorque / radius * deltaTime;
        const float wheelSteer = front ? steer : 0.0f;
        vehicle_.SetWheel(static_cast<int>(index), motor / radius, brakeImpulse, wheelSteer);
        wheel.SetMotorTorque(motor);
        wheel.SetBrakeTorque(brakeShare * brakeTorque);
        wheel.SetSteerAngle(wheelSteer * math::kRadToDeg);
        wheel.SetRpm(vehicle_.WheelRpm(static_cast<int>(index), deltaTime));
    }
    body.AddForce(-velocity * metresPerSecond * aerodynamicDrag);
    // Downforce presses the wheels that touch the road; on a car off its wheels it would be a thrust.
    const float grounded =
        static_cast<float>(groundedWheels) / static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
    body.AddForce(-transform().up() * metresPerSecond * metresPerSecond * downforce * grounded);
    body.WakeUp();
}

void CarController::ApplyHelpers(RigidBody& body, int groundedWheels) {
    // With fewer than two wheels on the road the car is left to tumble and fly freely.
    if (groundedWheels < 2) return;
    const Quat rotation = body.rotation();
    // In the car's own axes x is pitch and z is roll; both are damped while the yaw is kept, so
    // steering still turns the car.
    Vec3 spin = glm::inverse(rotation) * body.angularVelocity();
    const float keep = 1.0f - std::clamp(steerHelperAngularStrength, 0.0f, 1.0f);
    spin.x *= keep;
    spin.z *= keep;
    body.SetAngularVelocity(rotation * spin);

    const Vec3 velocity = body.velocity();
    const Vec3 flat{velocity.x, 0.0f, velocity.z};
    const float flatSpeed = glm::length(flat);
    Vec3 heading = rotation * math::Forward();
    heading.y = 0.0f;
    // Stops before normalising a direction that has almost no length, as when the car is nearly
    // still or points straight up.
    if (flatSpeed < 1.0f || glm::length(heading) < 0.1f) return;
    heading = glm::normalize(heading);
    // When rolling backwards the velocity is pulled toward the tail, otherwise the helper would
    // turn the car's motion round.
    if (glm::dot(flat, heading) < 0.0f) heading = -heading;
    const float linear = std::clamp(steerHelperLinearStrength, 0.0f, 1.0f);
    // Turns the direction of travel without changing the speed: a strength of 0.5 halves a slide
    // of 20 degrees to 10. The two directions are at most 90 degrees apart here, so their blend
    // cannot vanish.
    const Vec3 turned = glm::normalize(flat / flatSpeed * (1.0f - linear) + heading * linear) * flatSpeed;
    body.SetVelocity({turned.x, velocity.y, turned.z});
}

void CarController::UpdateEngine(const RigidBody& body) {
    if (!engineRunning) {
        engineRpm_ = 0.0f;
        return;
    }
    const float along = std::abs(KmhAlong(transform(), body.velocity()));
    float within = 0.0f;
    if (direction_ < 0) {
        gear_ = -1;
        within = along / std::max(reverseSpeed, 1.0f);
    } else {
        const int gears = std::max(gearCount, 1);
        const float band = std::max(maxSpeed, 1.0f) / static_cast<float>(gears);
        // With a maxSpeed of 200 and five gears each band is 40 km/h. At 90 the gear is 3 and the
        // share within it 0.25, which becomes 0.35 + 0.65 * 0.25 = 0.51 of the engine's range.
        // Past the top speed the last gear stays in and the clamp below holds the maximum.
        gear_ = std::min(gears, 1 + static_cast<int>(along / band));
        within = (along - static_cast<float>(gear_ - 1) * band) / band;
        // After an upshift the engine drops to about a third of its range, not to idle.
        if (gear_ > 1) within = 0.35f + 0.65f * within;
    }
    engineRpm_ = minEngineRpm + (maxEngineRpm - minEngineRpm) * math::Clamp01(within);
}

void CarController::PoseWheelModels(float deltaTime) {
    for (std::size_t index = 0; index < wheels_.size(); ++index) {
        const WheelCollider* wheel = wheels_[index].Get();
        // A wheel can go between two physics steps, before FixedUpdate has rebuilt the lists.
        if (wheel == nullptr) continue;
        ModelPose& kept = poses_[index];
        // Revolutions per minute to degrees per second: times 360 / 60.
        kept.rolled = math::Repeat(kept.rolled + wheel->rpm() * 6.0f * deltaTime, 360.0f);
        const float hangs = vehicle_.SuspensionLength(static_cast<int>(index));
        // A negative length means there is no simulated suspension to read, so the wheel hangs at
        // its spring's rest position.
        const float drop =
            hangs >= 0.0f ? hangs : wheel->suspensionDistance() * wheel->suspensionSpring().targetPosition;
        const Vec3 position = wheel->center() - math::Up() * drop;
        // The rear wheels never steer and the front ones hold their angle between physics steps.
        const float steer = wheel->steerAngle();
        // The axes are unit vectors already: glm's turn is math::AngleAxis's without normalising the axis.
        if (std::bit_cast<std::uint32_t>(steer) != kept.steerBits) {
            kept.steerBits = std::bit_cast<std::uint32_t>(steer);
            kept.steerTurn = glm::angleAxis(steer * math::kDegToRad, math::Up());
        }
        const Quat roll = glm::angleAxis(kept.rolled * math::kDegToRad, math::Right());
        // A wheel that does not steer (a rear one, or a front one held straight) only rolls, and a right
        // wheel's models take the wheel's turn as it is: a product with the identity would only cost the
        // time (and could flip the sign of a zero component).
        const Quat turn = steer == 0.0f ? roll : kept.steerTurn * roll;
        // The half turn stands rightmost and so applies to the model first; the roll then goes the
        // same way round on both sides of the car.
        const Quat pose = kept.left ? turn * kLeftWheelTurn : turn;
        // Anything placed directly under a wheel is treated as its model, and its local position
        // and rotation are overwritten each frame.
        for (Transform* model : wheel->transform().children()) {
            model->SetLocalPosition(position);
            model->SetLocalRotation(pose);
        }
    }
}

void CarController::SetLowBeam(bool on) {
    lowBeam_ = on;
    ApplyLights();
}

void CarController::SetHighBeam(bool on) {
    highBeam_ = on;
    ApplyLights();
}

void CarController::ApplyLights() {
    for (const Ref<Light>& light : lowBeamLights) {
        if (light) light->SetEnabled(lowBeam_);
    }
    for (const Ref<Light>& light : highBeamLights) {
        if (light) light->SetEnabled(highBeam_);
    }
}

RigidBody* CarController::rigidBody() const {
    return body_.GetComponent(gameObject(), [](const RigidBody&) { return true; });
}

// Counts motion in any direction, falling and sliding included, and is not negative;
// forwardSpeed() is signed and drops below zero in reverse.
float CarController::speed() const {
    const RigidBody* body = rigidBody();
    return body != nullptr ? glm::length(body->velocity()) * kKmhPerMs : 0.0f;
}

float CarController::forwardSpeed() const {
    const RigidBody* body = rigidBody();
    return body != nullptr ? KmhAlong(transform(), body->velocity()) : 0.0f;
}

bool CarController::braking() const {
    // Follows the pedal swap in Drive; the handbrake and the coasting drag do not count as
    // braking.
    return (direction_ > 0 ? inputs_.brake : inputs_.throttle) > kBrakePressed;
}

bool CarController::nitroActive() const {
    return useNitro && engineRunning && inputs_.nitro && inputs_.throttle > 0.0f && direction_ > 0;
}

bool CarController::exhaustFlameShows() const {
    if (!engineRunning) return false;
    if (nitroActive()) return true;
    // Without nitro the flame needs a lifted throttle and an engine speed inside the backfire
    // range, both ends included.
    return inputs_.throttle < 0.1f && engineRpm_ >= backfireMinRpm && engineRpm_ <= backfireMaxRpm;
}

const std::string& CarController::modelName() const {
    return modelName_.empty() ? gameObject().name() : modelName_;
}

int CarController::groundedWheelCount() const {
    int grounded = 0;
    for (int index = 0; index < vehicle_.wheelCount(); ++index)
        grounded += vehicle_.IsGrounded(index) ? 1 : 0;
    return grounded;
}

}  // namespace platform
