#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

// A light source for the front end to shade with; game code reads and animates its settings. A change
// of its colour or intensity is a change of the look (LookChanges).
class Light final : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color color);
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity);

    LightType type = LightType::Point;
    float range = 10.0f;      // point and spot lights, world units
    float spotAngle = 30.0f;  // spot lights, degrees

  private:
    Color color_ = Color::White();
    float intensity_ = 1.0f;
};

}  // namespace platform
