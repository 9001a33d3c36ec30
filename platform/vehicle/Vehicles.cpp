/*
 * Spawns cars from models, saves and restores their tuning, swaps their wheel models and holds the
 * settings that vehicle code shares. That shared state sits in one VehicleState reached through
 * State(), so most of the static methods are thin accessors over it. Spawn ties the pieces
 * together: it copies the model, names the copy, lets LoadStoredSetup overwrite its tuning and
 * then sets the run flags. SaveSetup and LoadStoredSetup meet in the preference store under one
 * key built from the car's model name.
 */
#include "platform/vehicle/Vehicles.h"

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

struct VehicleState {
    Ref<CarController> activePlayer;
    MobileControllerType mobileController = MobileControllerType::Touchscreen;
    bool mobileControlsEnabled = true;
    MobileInputState mobileInput;
    Event<> changeCamera;
    Vehicles::InputHook inputHook;
    Vehicles::ExhaustFlameHook exhaustFlameHook;
};

// The accessors below come through here on each call instead of keeping a reference, as the
// settings are scoped to the engine.
VehicleState& State() {
    return EngineStatic<VehicleState>();
}

// Cars of one model share one stored setup, since the key holds only the model name: "Van" gives
// "VehicleSetup_Van". A changed prefix or model name no longer finds what was stored before.
std::string SetupKey(const CarController& car) {
    return "VehicleSetup_" + car.modelName();
}

// A wheel collider on the model wins over measured bounds. Otherwise half the height of the joined
// renderer bounds is the radius, so a wheel 0.7 high gives 0.35. With neither, the result is 0,
// which ChangeWheels takes as no radius to apply.
float ModelRadius(const GameObject& model) {
    if (const WheelCollider* collider = model.GetComponentInChildren<WheelCollider>(true))
        return collider->radius();
    const auto bounds = MeshRenderer::UnionOfBounds(model.GetComponentsInChildren<MeshRenderer>(true));
    return bounds ? bounds->extents.y : 0.0f;
}

}  // namespace

CarController* Vehicles::Spawn(const GameObject& model, Vec3 position, Quat rotation, SpawnOptions options) {
    if (model.GetComponent<CarController>() == nullptr) {
        Log::Error("Vehicles: car model '{}' has no CarController", model.name());
        return nullptr;
    }
    // The stored setup goes on before the car's components wake, so that what they apply when the car
    // is enabled (the game's upgrades) wins over it.
    CarController* car = nullptr;
    Engine::Current().Instantiate(model, position, rotation, [&](GameObject& copy) {
        car = copy.GetComponent<CarController>();
        // The name has to be set before the setup is loaded, because SetupKey builds the key from
        // it.
        car->SetModelName(model.name());
        LoadStoredSetup(*car);
    });
    // The options have the last word on these two flags, whatever the model held.
    car->controllable = options.controllable;
    car->engineRunning = options.engineRunning;
    if (options.asPlayer) State().activePlayer = car;
    return car;
}

CarController* Vehicles::ActivePlayerVehicle() {
    return State().activePlayer.Get();
}

void Vehicles::SetActivePlayerVehicle(CarController* car) {
    State().activePlayer = car;
}

void Vehicles::SetControllable(CarController& car, bool controllable) {
    car.controllable = controllable;
    // A resting body may be asleep in the physics world, so it is woken whether control is given
    // or taken. A car without a body only has its flag changed.
    if (RigidBody* body = car.rigidBody()) body->WakeUp();
}

void Vehicles::SaveSetup(const CarController& car) {
    // LoadStoredSetup reads these same names, so a field added here needs a matching read there.
    // The JSON library writes a number that is not finite as null, which the load then refuses as
    // not a number.
    const nlohmann::json setup = {
        {"maxEngineTorque", car.maxEngineTorque},
        {"brakeTorque", car.brakeTorque},
        {"steerHelperAngularStrength", car.steerHelperAngularStrength},
        {"steerHelperLinearStrength", car.steerHelperLinearStrength},
        {"maxSpeed", car.maxSpeed},
        {"useNitro", car.useNitro},
        {"steerAngle", car.steerAngle},
    };
    Preferences().SetString(SetupKey(car), setup.dump());
}

// True means that the stored text was a JSON object, even if its fields were missing or refused
// one by one. On false the car is untouched.
bool Vehicles::LoadStoredSetup(CarController& car) {
    const std::string key = SetupKey(car);
    if (!Preferences().HasKey(key)) return false;
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // then fails the object test.
    const nlohmann::json setup = nlohmann::json::parse(Preferences().GetString(key), nullptr, false);
    if (!setup.is_object()) {
        Log::Warning("Vehicles: stored setup '{}' is not readable; keeping the car's values", key);
        return false;
    }
    // Each stored field is taken only when it is of the right type and in its range; any other is
    // reported and the car keeps its own value for it.
    const auto read = [&](const char* name, auto& field, double lowest, double highest) {
        const auto found = setup.find(name);
        // A missing field is passed over without a warning, so a setup stored without it still
        // loads.
        if (found == setup.end()) return;
        using Field = std::remove_reference_t<decltype(field)>;
        // The type of the car's field picks the rule. A bool wants a JSON boolean, so a stored 1
        // is refused and the bounds play no part.
        if constexpr (std::is_same_v<Field, bool>) {
            if (found->is_boolean()) {
                field = found->template get<bool>();
                return;
            }
        } else if (found->is_number()) {
            const double value = found->template get<double>();
            // Both bounds are inclusive and tested before the value is narrowed: a steering angle
            // of 90 is taken, 90.5 is refused.
            if (std::isfinite(value) && value >= lowest && value <= highest) {
                field = static_cast<Field>(value);
                return;
            }
        }
        Log::Warning("Vehicles: stored setup '{}' has an unusable {} ({}); keeping the car's {}", key, name,
                     found->dump(), field);
    };
    read("maxEngineTorque", car.maxEngineTorque, 0.0, 100'000.0);
    read("brakeTorque", car.brakeTorque, 0.0, 100'000.0);
    read("steerHelperAngularStrength", car.steerHelperAngularStrength, 0.0, 1.0);
    read("steerHelperLinearStrength", car.steerHelperLinearStrength, 0.0, 1.0);
    read("maxSpeed", car.maxSpeed, 0.0, 1000.0);
    read("useNitro", car.useNitro, 0.0, 1.0);
    read("steerAngle", car.steerAngle, 0.0, 90.0);
    return true;
}

void Vehicles::ChangeWheels(CarController& car, const GameObject& wheelModel, bool applyRadius) {
    const float radius = applyRadius ? ModelRadius(wheelModel) : 0.0f;
    for (const Ref<WheelCollider>& ref : car.wheels()) {
        WheelCollider* wheel = ref.Get();
        if (wheel == nullptr) continue;
        Transform& holder = wheel->transform();
        for (Transform* child : holder.children()) Destroy(child->gameObject());
        // The side is judged in the car's own space, so it holds whichever way the car faces. A
        // wheel at local x -0.8 is turned half round about the up axis; one at exactly 0 counts as
        // right.
        const bool left = car.transform().InverseTransformPoint(holder.position()).x < 0.0f;
        const Quat turn = left ? math::AngleAxis(180.0f, math::Up()) : math::Identity();
        Instantiate(wheelModel, wheel->worldCenter(), holder.rotation() * turn, &holder);
        // A model with nothing to measure gives 0 and leaves the collider's radius as it was.
        if (applyRadius && radius > 0.0f) wheel->SetRadius(radius);
    }
    car.RefreshWheels();
}

MobileControllerType Vehicles::mobileController() {
    return State().mobileController;
}

void Vehicles::SetMobileController(int type) {
    // The range is tested before the cast, since a cast alone would let a number through that
    // names no controller type.
    if (type < 0 || type > 3) {
        Log::Warning("Vehicles: mobile controller type {} is not 0..3; ignored", type);
        return;
    }
    State().mobileController = static_cast<MobileControllerType>(type);
}

bool Vehicles::mobileControlsEnabled() {
    return State().mobileControlsEnabled;
}

void Vehicles::SetMobileControlsEnabled(bool enabled) {
    State().mobileControlsEnabled = enabled;
}

MobileInputState& Vehicles::MobileInput() {
    return State().mobileInput;
}

Event<>& Vehicles::OnChangeCamera() {
    return State().changeCamera;
}

void Vehicles::RequestChangeCamera() {
    State().changeCamera.Raise();
}

void Vehicles::SetInputHook(InputHook hook) {
    State().inputHook = std::move(hook);
}

const Vehicles::InputHook& Vehicles::inputHook() {
    return State().inputHook;
}

void Vehicles::SetExhaustFlameHook(ExhaustFlameHook hook) {
    State().exhaustFlameHook = std::move(hook);
}

const Vehicles::ExhaustFlameHook& Vehicles::exhaustFlameHook() {
    return State().exhaustFlameHook;
}

}  // namespace platform
