#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptLookUp.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarInputs.h"
#include "platform/vehicle/RaycastVehicle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CarInputProvider;
class Light;
class RigidBody;
class WheelCollider;

// A drivable car: the rigid body on its object runs on the wheel colliders below it (wheels in front
// of the centre of mass steer, the others drive). Each physics step, before the world steps, the
// input step reads the car's input provider, zeroes the inputs of a car that is not controllable,
// lets the game's input hook rework them (Vehicles::SetInputHook), clamps them and drives the
// wheels. Every frame the exhaust-flame hook runs while the flame shows, and the models below each
// wheel collider are posed as the wheel stands: down where the suspension holds it, turned by its
// steering and rolled by its spin (the models of left wheels keep their half turn).
//
// The drive force of the engine is the maximum engine torque times a fixed overall drive ratio over
// the wheel radius; it fades out over the last few km/h below the top speed, so the car holds it.
// Full steering lock is limited with speed so that it never asks more than about 1 g sideways.
// Holding the brake near standstill engages reverse (drive direction -1); throttle goes forward again.
//
// The tunable values are public settings: the garage and the stored setup write them.
class CarController final : public Behaviour {
  public:
    CarController() = default;
    CarController(const CarController&) = default;

    // Tunables.
    float maxEngineTorque = 250.0f;           // N*m
    float brakeTorque = 1500.0f;              // N*m per wheel at full brake
    float steerHelperAngularStrength = 0.1f;  // 0..1: share of roll and pitch spin removed per step
    float steerHelperLinearStrength = 0.1f;   // 0..1: share of the drift angle removed per step
    float maxSpeed = 260.0f;                  // km/h
    bool useNitro = false;                    // the car has nitro
    float steerAngle = 35.0f;                 // degrees, full lock at low speed
    float aerodynamicDrag = 0.35f;            // N per (m/s)^2
    float downforce = 1.0f;                   // N per (m/s)^2
    float reverseSpeed = 40.0f;               // km/h
    float minEngineRpm = 800.0f;
    float maxEngineRpm = 8000.0f;
    int gearCount = 6;
    // Backfire band: with the throttle released, the exhaust flame shows in this engine speed band.
    float backfireMinRpm = 5500.0f;
    float backfireMaxRpm = 8000.0f;

    // Flags that the game may also set directly.
    bool controllable = true;   // takes input from its provider
    bool engineRunning = true;  // drives; a car whose engine is off only rolls and brakes

    // Markers and lights of the model.
    Ref<Transform> centerOfMass;  // the body's centre of mass and the origin of the game's side rays
    std::vector<Ref<Light>> lowBeamLights;
    std::vector<Ref<Light>> highBeamLights;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // Operations.
    void StartEngine() { engineRunning = true; }
    bool lowBeam() const { return lowBeam_; }
    void SetLowBeam(bool on);
    bool highBeam() const { return highBeam_; }
    void SetHighBeam(bool on);
    // Picks the wheel colliders up again (after the wheels were changed).
    void RefreshWheels();

    // State.
    RigidBody* rigidBody() const;
    const Transform* centerOfMassMarker() const { return centerOfMass.Get(); }
    float speed() const;                          // km/h, whatever the direction
    float forwardSpeed() const;                   // km/h along the car's forward axis, negative backwards
    int direction() const { return direction_; }  // +1 forward, -1 reverse
    float engineRpm() const { return engineRpm_; }
    int gear() const { return gear_; }
    const CarInputs& inputs() const { return inputs_; }  // the inputs of the last input step
    // The pedal that brakes is pressed (the brake; in reverse, the throttle).
    bool braking() const;
    bool nitroActive() const;
    bool exhaustFlameShows() const;
    // Name of the car model the car was spawned from (its stored setup's key); the object's name
    // for a car placed in a scene.
    const std::string& modelName() const;
    void SetModelName(std::string name) { modelName_ = std::move(name); }
    const std::vector<Ref<WheelCollider>>& wheels() const { return wheels_; }
    int groundedWheelCount() const;

  private:
    CarInputs ReadInputs(float deltaTime);
    void Drive(RigidBody& body, int groundedWheels, float deltaTime);
    void ApplyHelpers(RigidBody& body, int groundedWheels);
    void UpdateEngine(const RigidBody& body);
    void ApplyLights();
    void PoseWheelModels(float deltaTime);

    // Asked several times a step; kept while they stay the answer (KeptLookUp::GetComponent).
    mutable KeptLookUp<RigidBody> body_;
    KeptLookUp<CarInputProvider> provider_;
    std::vector<Ref<WheelCollider>> wheels_;
    // How a wheel's models stand, kept between frames: how far they have rolled (degrees), whether the
    // wheel is on the car's left (its models keep the half turn), and the turn of the steering angle
    // last posed (the same angle, to the bit, gives the same turn).
    struct ModelPose {
        float rolled = 0.0f;
        bool left = false;
        std::optional<std::uint32_t> steerBits;  // none before the first pose
        Quat steerTurn = math::Identity();
    };
    std::vector<char> steers_;  // per wheel: in front of the centre of mass
    std::vector<ModelPose> poses_;
    std::vector<WheelCollider*> liveWheels_;  // scratch list of each step, kept to reuse its memory
    float wheelBase_ = 2.6f;
    RaycastVehicle vehicle_;
    bool wheelsChanged_ = true;
    CarInputs inputs_;
    int direction_ = 1;
    float engineRpm_ = 0.0f;
    int gear_ = 1;
    bool lowBeam_ = false;
    bool highBeam_ = false;
    std::string modelName_;
};

}  // namespace platform
