#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/CarInputs.h"

#include <functional>

namespace platform {

class CarController;
class GameObject;

// How a car is spawned.
struct SpawnOptions {
    bool asPlayer = false;  // becomes the active player vehicle
    bool controllable = false;
    bool engineRunning = false;
};

// The vehicle platform's operations and engine-scoped settings: spawning cars from car models, the
// active player vehicle, control, stored setups, wheel changes, the mobile-controls settings, the
// change-camera notification and the hooks through which the game adds its rules to every car.
//
// Stored setup: a car's tunable values (maximum engine torque, brake torque, both steering-helper
// strengths, top speed, nitro, steering angle) kept in the preference store under
// "VehicleSetup_" + the car model's name. SaveSetup writes it; a spawn applies it when present, before
// the copy's components wake (so what they set on the car wins over it), field by field: a field of the wrong
// type, not finite or out of its range (torques 0..100000 N*m, helper strengths 0..1, top speed 0..1000 km/h,
// steering angle 0..90 degrees) is skipped with a warning.
class Vehicles {
  public:
    // Called in each car's input step after the platform's own input rules and before clamping,
    // with the car, its inputs (to rework) and whether the car takes the player's input (it is
    // controllable and its provider is the player's).
    using InputHook = std::function<void(CarController& car, CarInputs& inputs, bool takingPlayerInput)>;
    // Called every frame in which a car's exhaust flame shows.
    using ExhaustFlameHook = std::function<void(CarController& car)>;

    Vehicles() = delete;

    // Copies the car model (a template or live object with a CarController) at a pose; null (with
    // an error) when the model has no controller.
    static CarController* Spawn(const GameObject& model, Vec3 position, Quat rotation, SpawnOptions options);
    // The active player vehicle, or null.
    static CarController* ActivePlayerVehicle();
    static void SetActivePlayerVehicle(CarController* car);
    // Switches control; a car losing control lets go of every input.
    static void SetControllable(CarController& car, bool controllable);

    static void SaveSetup(const CarController& car);
    // Applies the stored setup of the car's model; false (nothing changed) when none is stored.
    static bool LoadStoredSetup(CarController& car);

    // Replaces each wheel's model by a copy of `wheelModel` (mirrored on the left side). With
    // `applyRadius` the wheel colliders take the model's radius: half the height of its renderers'
    // bounds, or the radius of a wheel collider on the model.
    static void ChangeWheels(CarController& car, const GameObject& wheelModel, bool applyRadius);

    static MobileControllerType mobileController();
    // Values outside 0..3 are ignored with a warning.
    static void SetMobileController(int type);
    static bool mobileControlsEnabled();
    static void SetMobileControlsEnabled(bool enabled);
    static MobileInputState& MobileInput();

    // Raised by the change-camera input (key C, or RequestChangeCamera from an on-screen button).
    static Event<>& OnChangeCamera();
    static void RequestChangeCamera();

    static void SetInputHook(InputHook hook);
    static const InputHook& inputHook();
    static void SetExhaustFlameHook(ExhaustFlameHook hook);
    static const ExhaustFlameHook& exhaustFlameHook();
};

}  // namespace platform
