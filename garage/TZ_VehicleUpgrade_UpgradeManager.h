#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

class PerformanceUpgrade;
class TZ_VehicleUpgrade_Brake;
class TZ_VehicleUpgrade_Engine;
class TZ_VehicleUpgrade_Handling;
class TZ_VehicleUpgrade_NOS;
class TZ_VehicleUpgrade_Speed;

// The car's five performance upgrades: initialises them in a fixed order, raises them for the shop and
// the nitro reward, and mirrors their levels every frame for the screens (one frame behind an upgrade).
class TZ_VehicleUpgrade_UpgradeManager final : public platform::Behaviour {
  public:
    void Update() override;

    // Finds the five upgrades on this object and its active descendants and initialises them: engine,
    // brake, handling, nitro, speed. A missing one is skipped.
    void Initialize();

    // One level up (at most 5), applied and stored; the shop checks prices and levels first.
    void UpgradeEngine();
    void UpgradeBrake();
    void UpgradeHandling();
    void UpgradeSpeed();
    // Nitro owned, applied and stored.
    void UpgradeNOS();

    // Mirrors, written only by the per-frame step.
    int engineLevel = 0;
    int brakeLevel = 0;
    int handlingLevel = 0;
    bool nosState = false;
    int speedLevel = 0;

  private:
    static void Raise(PerformanceUpgrade* upgrade);

    platform::Ref<TZ_VehicleUpgrade_Engine> engine;
    platform::Ref<TZ_VehicleUpgrade_Brake> brake;
    platform::Ref<TZ_VehicleUpgrade_Handling> handling;
    platform::Ref<TZ_VehicleUpgrade_NOS> nos;
    platform::Ref<TZ_VehicleUpgrade_Speed> speed;
};

}  // namespace game
