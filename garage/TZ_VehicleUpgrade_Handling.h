#pragma once

#include "garage/PerformanceUpgrade.h"

namespace game {

// Handling upgrade: both steering-helper strengths of the car, which move together (the stock value is
// the angular one), stored under CarKeyPrefix + "HandlingLevel".
class TZ_VehicleUpgrade_Handling final : public PerformanceUpgrade {
  public:
    TZ_VehicleUpgrade_Handling() : PerformanceUpgrade("HandlingLevel", &UpgradeMaxima::handlingStrength) {}
    TZ_VehicleUpgrade_Handling(const TZ_VehicleUpgrade_Handling&) = default;

    int handlingLevel() const { return level(); }
    void SetHandlingLevel(int value) { SetLevel(value); }
    float& maximum() override { return maxHandling; }

    float maxHandling = 0.4f;

  private:
    float Read(const platform::CarController& car) const override;
    void Write(platform::CarController& car, float value) const override;
};

}  // namespace game
