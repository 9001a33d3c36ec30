#pragma once

#include "game/ICarNitro.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class CarController;
}

namespace game {

class TZ_VehicleUpgrade_DecalManager;
class TZ_VehicleUpgrade_NeonManager;
class TZ_VehicleUpgrade_PaintManager;
class TZ_VehicleUpgrade_SirenManager;
class TZ_VehicleUpgrade_SpoilerManager;
class TZ_VehicleUpgrade_UpgradeManager;
class TZ_VehicleUpgrade_WheelManager;

// On a car's root object: hides the optional body parts once when the car is created and has every
// customisation manager load and show the car's stored choices each time the car is enabled, which is
// each display in the garage's showroom and the spawn in the race. The nitro offer and the nitro reward
// reach the car's nitro through its ICarNitro seam.
class TZ_ModApplier final : public platform::Behaviour, public ICarNitro {
  public:
    void Awake() override;
    void OnEnable() override;

    // The car's manager of each kind on this object or its active descendants, or null; an empty
    // result is searched for again at the next read.
    TZ_VehicleUpgrade_UpgradeManager* upgradeManager();
    TZ_VehicleUpgrade_PaintManager* paintManager();
    TZ_VehicleUpgrade_WheelManager* wheelManager();
    TZ_VehicleUpgrade_DecalManager* decalManager();
    TZ_VehicleUpgrade_SpoilerManager* spoilerManager();
    TZ_VehicleUpgrade_NeonManager* neonManager();
    TZ_VehicleUpgrade_SirenManager* sirenManager();
    // The vehicle controller on this object only, or null.
    platform::CarController* carController();

    // Reads the upgrade manager's nitro mirror, which follows a purchase a frame later.
    bool NitroMissing() override;
    void UpgradeNitro() override;

  private:
    template <typename T>
    T* Find(platform::Ref<T>& cache);

    platform::Ref<TZ_VehicleUpgrade_UpgradeManager> _upgradeManager;
    platform::Ref<TZ_VehicleUpgrade_PaintManager> _paintManager;
    platform::Ref<TZ_VehicleUpgrade_WheelManager> _wheelManager;
    platform::Ref<TZ_VehicleUpgrade_DecalManager> _decalManager;
    platform::Ref<TZ_VehicleUpgrade_SpoilerManager> _spoilerManager;
    platform::Ref<TZ_VehicleUpgrade_NeonManager> _neonManager;
    platform::Ref<TZ_VehicleUpgrade_SirenManager> _sirenManager;
    platform::Ref<platform::CarController> _carController;
};

}  // namespace game
