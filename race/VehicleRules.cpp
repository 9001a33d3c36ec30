/*
 * Installs two engine-wide hooks that hold no state of their own. The input hook rewrites a car's
 * inputs in place, first the steering and then the low-speed throttle.
 */
#include "race/VehicleRules.h"

#include "game/TZ_CalculateAngle.h"
#include "game/VibrationManager.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_GamePlayHandler.h"

#include <algorithm>

namespace game {

namespace {

void ApplyInputRules(platform::CarController& car, platform::CarInputs& inputs, bool takingPlayerInput) {
    if (takingPlayerInput) {
        // The player's steering names a heading; the car steers toward it, and back to +z without input.
        const platform::Quat target = platform::math::Euler(0.0f, inputs.steer * car.steerAngle, 0.0f);
        // With a steerAngle of 40, steer 0.5 asks for a yaw of 20 degrees. An error of 7.5 then
        // gives half steering and 30 is clamped to full, with the sign following the car's
        // direction.
        const float error = TZ_CalculateAngle::CalculateAngle(car.transform().rotation(), target);
        inputs.steer = std::clamp(
            error / VehicleRules::kFullSteerHeadingError * static_cast<float>(car.direction()), -1.0f, 1.0f);
    }
    // Applies with or without player input and overrides braking; at exactly 35 it no longer does.
    if (TZ_GamePlayHandler::Instance() != nullptr && car.speed() < VehicleRules::kMinimumSpeed) {
        inputs.throttle = 1.0f;
        inputs.brake = 0.0f;
        inputs.handbrake = 0.0f;
    }
}

}  // namespace

void VehicleRules::Install() {
    platform::Vehicles::SetInputHook(ApplyInputRules);
    platform::Vehicles::SetExhaustFlameHook(
        [](platform::CarController&) { VibrationManager::Vibrate(0.5f); });
}

}  // namespace game
