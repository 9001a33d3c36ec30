#pragma once

#include "platform/engine/Component.h"
#include "platform/vehicle/CarInputs.h"

namespace platform {

class CarController;

// Where a car's inputs come from. The car's controller reads the first enabled provider on its
// object once per physics step; a car without one gets no input.
class CarInputProvider : public Component {
  public:
    virtual CarInputs ReadInputs(const CarController& car, float deltaTime) = 0;
    // Whether these inputs are the player's (the race's heading-hold rule applies only to them).
    virtual bool IsPlayerInput() const = 0;

  protected:
    CarInputProvider() = default;
    CarInputProvider(const CarInputProvider&) = default;
};

}  // namespace platform
