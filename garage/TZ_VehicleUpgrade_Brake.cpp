/*
 * Connects the shared upgrade logic to the car's brake torque, which Read fetches and Write
 * replaces.
 */
#include "garage/TZ_VehicleUpgrade_Brake.h"

#include "platform/vehicle/CarController.h"

namespace game {

float TZ_VehicleUpgrade_Brake::Read(const platform::CarController& car) const {
    return car.brakeTorque;
}

void TZ_VehicleUpgrade_Brake::Write(platform::CarController& car, float value) const {
    car.brakeTorque = value;
}

}  // namespace game
