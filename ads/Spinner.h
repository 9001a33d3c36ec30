#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// Turns its object about the local z axis on game time (it stops while the game is frozen).
class Spinner : public platform::Behaviour {
  public:
    void Update() override;

    float speed = 180.0f;  // degrees per second
};

}  // namespace game
