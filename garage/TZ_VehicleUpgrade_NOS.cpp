/*
 * Turns the car's nitro on or off from a stored purchase. UpdateStats uses nosState as it stands,
 * so a buyer sets that field first.
 */
#include "garage/TZ_VehicleUpgrade_NOS.h"

#include "garage/CarParts.h"
#include "platform/engine/World.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {
constexpr const char* kKey = "NOS";
}

void TZ_VehicleUpgrade_NOS::Initialize() {
    // Only the key's presence counts: a stored 0 would still read as owned.
    nosState = platform::Preferences().HasKey(CarParts::CarKey(*this, kKey));
    if (platform::CarController* car = CarParts::Controller(*this, _carController)) car->useNitro = nosState;
}

void TZ_VehicleUpgrade_NOS::UpdateStats() {
    platform::CarController* car = CarParts::Controller(*this, _carController);
    if (car == nullptr) return;
    car->useNitro = nosState;
    if (nosState) platform::Preferences().SetInt(CarParts::CarKey(*this, kKey), 1);
}

}  // namespace game
