#pragma once

#include "platform/vehicle/CarInputProvider.h"

namespace platform {

// The player's input: the keyboard (arrows or WASD, space handbrake, shift nitro, C change camera)
// together with the on-screen controls when mobile controls are enabled (their steering by the
// mobile controller type: buttons, tilt, or the wheel/joystick axis). Key and button steering moves
// toward its target at a steering rate instead of jumping; analogue axes steer directly.
class PlayerCarInput final : public CarInputProvider {
  public:
    PlayerCarInput() = default;
    PlayerCarInput(const PlayerCarInput&) = default;

    float steerRate = 4.0f;   // per second toward full lock
    float returnRate = 6.0f;  // per second back to centre

    void Update() override;
    CarInputs ReadInputs(const CarController& car, float deltaTime) override;
    bool IsPlayerInput() const override { return true; }

  private:
    float steer_ = 0.0f;
};

}  // namespace platform
