/*
 * Picks a wheel index and fits the matching catalogue model to the car. Initialize finds the car
 * and starts the routine, which draws an index and passes it to UpdateWheel, the method that also
 * serves a direct choice. The car reference comes from Initialize, so an earlier UpdateWheel
 * stores its index but fits nothing.
 */
#include "garage/TZ_VehicleUpgrade_WheelManager.h"

#include "garage/CarParts.h"
#include "garage/TZ_Wheels.h"
#include "platform/core/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"

namespace game {

// Copies keep the registration, which calls the copy's own routine.
TZ_VehicleUpgrade_WheelManager::TZ_VehicleUpgrade_WheelManager() {
    // The name must match the one Initialize passes to StartRoutine.
    RegisterRoutine("SetRandomWheel", &TZ_VehicleUpgrade_WheelManager::SetRandomWheel);
}

void TZ_VehicleUpgrade_WheelManager::Initialize() {
    carController = GetComponentInParent<platform::CarController>(true);
    StartRoutine("SetRandomWheel");
}

platform::Routine TZ_VehicleUpgrade_WheelManager::SetRandomWheel() {
    co_await platform::WaitForPhysicsStep{};
    const TZ_Wheels* catalogue = TZ_Wheels::Instance();
    // With nothing to draw from, the stored index stays as it was.
    if (catalogue == nullptr || catalogue->wheels.empty()) co_return;
    UpdateWheel(platform::Random::Range(0, static_cast<int>(catalogue->wheels.size())));
}

void TZ_VehicleUpgrade_WheelManager::UpdateWheel(int index) {
    platform::Preferences().SetInt(CarParts::CarKey(*this, "SelectedWheel"), index);
    const TZ_Wheels* catalogue = TZ_Wheels::Instance();
    // A missing catalogue counts as zero wheels, so every index fails the test below and the null
    // pointer is never dereferenced.
    const std::size_t count = catalogue ? catalogue->wheels.size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        platform::Log::Warning("Wheel index out of range. Cannot update wheel.");
        return;
    }
    const platform::GameObject* model = catalogue->wheels[index].wheel.Get();
    platform::CarController* car = carController.Get();
    if (model == nullptr || car == nullptr) return;
    platform::Vehicles::ChangeWheels(*car, *model, true);
}

}  // namespace game
