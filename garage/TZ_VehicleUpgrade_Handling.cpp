/*
 * Connects the shared upgrade logic to the steering helper; a write gives both strengths one
 * value, so a differing linear strength is lost.
 */
#include "garage/TZ_VehicleUpgrade_Handling.h"

#include "platform/vehicle/CarController.h"

namespace game {

float TZ_VehicleUpgrade_Handling::Read(const platform::CarController& car) const {
    return car.steerHelperAngularStrength;
}

void TZ_VehicleUpgrade_Handling::Write(platform::CarController& car, float value) const {
    car.steerHelperAngularStrength = value;
    car.steerHelperLinearStrength = value;
}

}  // namespace game
