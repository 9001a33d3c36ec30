#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

// A light source for the front end to shade with; game code reads and animates its settings.
class Light final : public Component {
  public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, world units
    float spotAngle = 30.0f;  // spot lights, degrees
};

}  // namespace platform
