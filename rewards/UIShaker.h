#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace game {

// Wobbles a UI element about its Z axis (±0.8°) for a long while after each enable, in game time, so
// a frozen game holds the element at its angle.
class UIShaker : public platform::Behaviour {
  public:
    void Awake() override;
    void OnEnable() override;

    // Starts the wobble again from its beginning.
    void Shake();

    static constexpr float kShakeDuration = 10000.0f;
    static constexpr float kShakeMagnitude = 0.8f;  // degrees
    static constexpr float kShakeSpeed = 10.0f;     // radians of the sine per second

  private:
    platform::Routine Wobble();

    platform::Quat originalRotation = platform::math::Identity();
    platform::RoutineHandle wobble_{};
};

}  // namespace game
