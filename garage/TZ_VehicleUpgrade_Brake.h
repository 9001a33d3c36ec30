/*
 * Supplies what the shared upgrade base needs for brakes: a storage name, the matching member of
 * UpgradeMaxima, access to the car's torque and a maximum.
 */
#pragma once

#include "garage/PerformanceUpgrade.h"

namespace game {

// Brake upgrade: the car's brake torque, stored under CarKeyPrefix + "BrakeLevel".
class TZ_VehicleUpgrade_Brake final : public PerformanceUpgrade {
  public:
    TZ_VehicleUpgrade_Brake() : PerformanceUpgrade("BrakeLevel", &UpgradeMaxima::brakeTorque) {}
    TZ_VehicleUpgrade_Brake(const TZ_VehicleUpgrade_Brake&) = default;

    int brakeLevel() const { return level(); }
    void SetBrakeLevel(int value) { SetLevel(value); }
    // Returned by reference, so a caller can change maxBrake through it.
    float& maximum() override { return maxBrake; }

    float maxBrake = 4000.0f;

  private:
    float Read(const platform::CarController& car) const override;
    void Write(platform::CarController& car, float value) const override;
};

}  // namespace game
