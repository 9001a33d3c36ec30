#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A perspective view along the object's +z, with +x to the right of the picture and +y up (the
// engine's left-handed axes). Screen points are in pixels from the bottom-left corner; their z is
// the depth in world units along the camera's forward axis, negative for points behind the camera.
class Camera final : public Component {
  public:
    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* Main();

    // The camera renders the whole screen (Screen::Current()).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }

    // For a point behind the camera x and y come out mirrored, as the perspective division gives them;
    // check z > 0 before drawing at the point.
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // The world point at pixel (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

  private:
    // Half the picture's height and width at depth 1.
    Vec2 HalfExtentAtUnitDepth() const;
};

}  // namespace platform
