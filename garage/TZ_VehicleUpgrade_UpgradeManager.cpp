/*
 * Finds the car's upgrade components and drives them. Initialize fills the references the other
 * methods work through, so until it has run they change nothing. Each Upgrade method changes a
 * component and then has it applied through UpdateStats, and Update later copies the new state
 * into the public fields.
 */
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"

#include "garage/TZ_VehicleUpgrade_Brake.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_Handling.h"
#include "garage/TZ_VehicleUpgrade_NOS.h"
#include "garage/TZ_VehicleUpgrade_Speed.h"

namespace game {

void TZ_VehicleUpgrade_UpgradeManager::Initialize() {
    engine = GetComponentInChildren<TZ_VehicleUpgrade_Engine>();
    brake = GetComponentInChildren<TZ_VehicleUpgrade_Brake>();
    handling = GetComponentInChildren<TZ_VehicleUpgrade_Handling>();
    nos = GetComponentInChildren<TZ_VehicleUpgrade_NOS>();
    speed = GetComponentInChildren<TZ_VehicleUpgrade_Speed>();
    if (engine) engine->Initialize();
    if (brake) brake->Initialize();
    if (handling) handling->Initialize();
    if (nos) nos->Initialize();
    if (speed) speed->Initialize();
}

void TZ_VehicleUpgrade_UpgradeManager::Update() {
    // A missing component leaves its mirror at the value it had, 0 or false from the start.
    if (engine) engineLevel = engine->engineLevel();
    if (brake) brakeLevel = brake->brakeLevel();
    if (handling) handlingLevel = handling->handlingLevel();
    if (nos) nosState = nos->nosState;
    if (speed) speedLevel = speed->speedLevel();
}

void TZ_VehicleUpgrade_UpgradeManager::Raise(PerformanceUpgrade* upgrade) {
    if (upgrade == nullptr) return;
    // The level is set before UpdateStats, which applies it: from level 2, SetLevel gets 3.
    upgrade->SetLevel(upgrade->level() + 1);  // a sixth level is refused, and level 5 is applied again
    upgrade->UpdateStats();
}

void TZ_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
    Raise(engine.Get());
}
void TZ_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
    Raise(brake.Get());
}
void TZ_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
    Raise(handling.Get());
}
void TZ_VehicleUpgrade_UpgradeManager::UpgradeSpeed() {
    Raise(speed.Get());
}

void TZ_VehicleUpgrade_UpgradeManager::UpgradeNOS() {
    TZ_VehicleUpgrade_NOS* owned = nos.Get();
    if (owned == nullptr) return;
    // Set first, because UpdateStats sends this flag to the car and stores the purchase only while
    // it is true. Calling again just writes the same values.
    owned->nosState = true;
    owned->UpdateStats();
}

}  // namespace game
