#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptLookUp.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace platform {
class CarController;
}  // namespace platform

namespace game {

// Turns the player car's engine revolutions into a needle angle: +90 degrees at minRPM, 0 half-way,
// -90 degrees at maxRPM and above.
class Speedometer : public platform::Behaviour {
  public:
    void Update() override;

    platform::Ref<platform::RectTransform> needle;
    std::string playerTag = "Player";
    float minRPM = 0.0f;
    float maxRPM = 8000.0f;

  private:
    // Degrees swept from the +90 rest position, 0..180.
    float Sweep(float rpm) const;

    // The car on the object tagged `playerTag`, searched again once the scene changes: a respawned
    // car takes over the dial at once.
    platform::KeptLookUp<platform::CarController> car_;
    std::string carTag_;  // the tag car_ was searched by
};

}  // namespace game
