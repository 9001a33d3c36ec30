#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// A spinner: turns its object about its Z axis in game time, so it stands still while the game is
// frozen.
class ImageRotation : public platform::Behaviour {
  public:
    void Update() override;

    float rotationSpeed = 50.0f;  // degrees per second
};

}  // namespace game
