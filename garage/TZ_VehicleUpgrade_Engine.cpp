/*
 * Connects the shared upgrade logic to the car's maximum engine torque, which Read fetches and
 * Write replaces.
 */
#include "garage/TZ_VehicleUpgrade_Engine.h"

#include "platform/vehicle/CarController.h"

namespace game {

float TZ_VehicleUpgrade_Engine::Read(const platform::CarController& car) const {
    return car.maxEngineTorque;
}

void TZ_VehicleUpgrade_Engine::Write(platform::CarController& car, float value) const {
    car.maxEngineTorque = value;
}

}  // namespace game
