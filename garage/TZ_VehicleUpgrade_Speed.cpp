/*
 * Ties the speed upgrade to the car: Read and Write get and set the controller's maxSpeed
 * directly, without clamping.
 */
#include "garage/TZ_VehicleUpgrade_Speed.h"

#include "platform/vehicle/CarController.h"

namespace game {

float TZ_VehicleUpgrade_Speed::Read(const platform::CarController& car) const {
    return car.maxSpeed;
}

void TZ_VehicleUpgrade_Speed::Write(platform::CarController& car, float value) const {
    car.maxSpeed = value;
}

}  // namespace game
