#pragma once

#include "garage/PerformanceUpgrade.h"

namespace game {

// Speed upgrade: the car's top speed in km/h, stored under CarKeyPrefix + "SpeedLevel".
class TZ_VehicleUpgrade_Speed final : public PerformanceUpgrade {
  public:
    TZ_VehicleUpgrade_Speed() : PerformanceUpgrade("SpeedLevel", &UpgradeMaxima::speed) {}
    TZ_VehicleUpgrade_Speed(const TZ_VehicleUpgrade_Speed&) = default;

    int speedLevel() const { return level(); }
    void SetSpeedLevel(int value) { SetLevel(value); }
    float& maximum() override { return maxSpeed; }

    float maxSpeed = 280.0f;

  private:
    float Read(const platform::CarController& car) const override;
    void Write(platform::CarController& car, float value) const override;
};

}  // namespace game
