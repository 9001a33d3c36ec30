/*
 * Connects a car to its customisation managers. Awake hides the optional parts, and each later
 * enable has the managers present initialise again, so switching the car off and on refreshes its
 * look. Managers are looked up on first use and kept, and a car may lack some of them.
 */
#include "garage/TZ_ModApplier.h"

#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_PaintManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "platform/vehicle/CarController.h"

namespace game {

void TZ_ModApplier::Awake() {
    // Hiding has to come before the managers initialise in OnEnable; done afterwards, it would
    // remove the parts just shown.
    if (auto* spoilers = spoilerManager()) spoilers->DisableAll();
    if (auto* neons = neonManager()) neons->DisableAll();
    if (auto* sirens = sirenManager()) sirens->DisableAll();
}

void TZ_ModApplier::OnEnable() {
    if (auto* spoilers = spoilerManager()) spoilers->Initialize();
    if (auto* sirens = sirenManager()) sirens->Initialize();
    if (auto* neons = neonManager()) neons->Initialize();
    if (auto* wheels = wheelManager()) wheels->Initialize();
    if (auto* paints = paintManager()) paints->Initialize();
    if (auto* upgrades = upgradeManager()) upgrades->Initialize();
    if (auto* decals = decalManager()) decals->Initialize();
}

// The manager getters share this lookup. The search runs only while the cache is empty, so the
// customisation screen's reads in every frame stay cheap once a manager is found.
template <typename T>
T* TZ_ModApplier::Find(platform::Ref<T>& cache) {
    if (!cache) cache = GetComponentInChildren<T>();
    return cache.Get();
}

TZ_VehicleUpgrade_UpgradeManager* TZ_ModApplier::upgradeManager() {
    return Find(_upgradeManager);
}
TZ_VehicleUpgrade_PaintManager* TZ_ModApplier::paintManager() {
    return Find(_paintManager);
}
TZ_VehicleUpgrade_WheelManager* TZ_ModApplier::wheelManager() {
    return Find(_wheelManager);
}
TZ_VehicleUpgrade_DecalManager* TZ_ModApplier::decalManager() {
    return Find(_decalManager);
}
TZ_VehicleUpgrade_SpoilerManager* TZ_ModApplier::spoilerManager() {
    return Find(_spoilerManager);
}
TZ_VehicleUpgrade_NeonManager* TZ_ModApplier::neonManager() {
    return Find(_neonManager);
}
TZ_VehicleUpgrade_SirenManager* TZ_ModApplier::sirenManager() {
    return Find(_sirenManager);
}

platform::CarController* TZ_ModApplier::carController() {
    if (!_carController) _carController = GetComponent<platform::CarController>();
    return _carController.Get();
}

bool TZ_ModApplier::NitroMissing() {
    // A car without an upgrade manager reports false: its nitro is not missing, because there is
    // nothing to upgrade. UpgradeNitro does nothing for such a car.
    const TZ_VehicleUpgrade_UpgradeManager* upgrades = upgradeManager();
    return upgrades != nullptr && !upgrades->nosState;
}

void TZ_ModApplier::UpgradeNitro() {
    if (auto* upgrades = upgradeManager()) upgrades->UpgradeNOS();
}

}  // namespace game
