#pragma once

namespace game {

// The start-up interstitial gate (ads), armed by the boot (startup) once it knows how long the player
// has been kept: the ad may show from `minDelay` from now, and the gate hands over by `maxTotalWait`.
class IStartupGate {
  public:
    virtual void ArmAndRun(float minDelay, float maxTotalWait) = 0;

  protected:
    ~IStartupGate() = default;
};

}  // namespace game
