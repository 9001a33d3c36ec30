#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <utility>

namespace platform {

// A picture on a canvas: a sprite of the SpriteLibrary by name, tinted by the colour and fitted into
// the rectangle with its own proportions (no name, or one the library lacks, draws a plain rectangle in
// the colour), and the part of it that is filled from the left, for gauges.
class Image final : public Graphic {
  public:
    Image() = default;

    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    // The first image on the object or on the objects above it, active or not: the badge or panel
    // behind a label. Null when there is none.
    static Image* NearestAtOrAbove(const GameObject& object);

  private:
    std::string spriteName_;
    float fillAmount_ = 1.0f;
};

}  // namespace platform
