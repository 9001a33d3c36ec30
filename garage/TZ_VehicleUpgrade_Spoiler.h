#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {
class MeshRenderer;
}

namespace game {

// One spoiler of a car; `index` names the material slot that takes the body colour (-1: never painted).
class TZ_VehicleUpgrade_Spoiler final : public platform::Component {
  public:
    // Sets the main colour of the painted slot and stores it as the car's body colour.
    void UpdatePaint(platform::Color c);

    platform::Ref<platform::MeshRenderer> bodyRenderer;
    int index = -1;
    platform::Color color{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace game
