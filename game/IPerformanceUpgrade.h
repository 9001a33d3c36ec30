#pragma once

namespace game {

// The most a car's four performance upgrades may reach, as the car's run state sets them.
struct UpgradeMaxima {
    float engineTorque = 0.0f;
    float brakeTorque = 0.0f;
    float handlingStrength = 0.0f;
    float speed = 0.0f;
};

// A performance-upgrade component under a car (garage): takes its own maximum from the car's maxima
// when the car's run state wakes.
class IPerformanceUpgrade {
  public:
    virtual void ApplyUpgradeMaxima(const UpgradeMaxima& maxima) = 0;

  protected:
    ~IPerformanceUpgrade() = default;
};

}  // namespace game
