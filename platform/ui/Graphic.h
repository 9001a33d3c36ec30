#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Component.h"

namespace platform {

// The base of everything a canvas draws. A graphic that is a raycast target catches pointer rays
// inside its object's RectTransform (a graphic without one catches nothing).
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Changes only the alpha channel, as fades of single elements do.
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The alpha the front end draws: the colour's alpha times that of the canvas groups above.
    float visibleAlpha() const;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace platform
