/*
 * Supplies the engine's side of the shared upgrade base: the level stays in the base, while this
 * class names its storage, its UpgradeMaxima member and the car value it changes.
 */
#pragma once

#include "garage/PerformanceUpgrade.h"

namespace game {

// Engine upgrade: the car's maximum engine torque, stored under CarKeyPrefix + "EngineLevel".
class TZ_VehicleUpgrade_Engine final : public PerformanceUpgrade {
  public:
    TZ_VehicleUpgrade_Engine() : PerformanceUpgrade("EngineLevel", &UpgradeMaxima::engineTorque) {}
    TZ_VehicleUpgrade_Engine(const TZ_VehicleUpgrade_Engine&) = default;

    int engineLevel() const { return level(); }
    void SetEngineLevel(int value) { SetLevel(value); }
    // Hands out maxEngine itself, not a copy, so it can be overwritten through the base type.
    float& maximum() override { return maxEngine; }

    float maxEngine = 750.0f;

  private:
    float Read(const platform::CarController& car) const override;
    void Write(platform::CarController& car, float value) const override;
};

}  // namespace game
