#pragma once

#include "platform/engine/Math.h"

namespace platform {

// The size of the game's screen in pixels: cameras render to it, canvases scale to it and pointer
// positions are given in it (origin at the bottom-left corner, y up). Engine-scoped: a new engine starts at
// the default size; the windowed front end sets the real size, tests set what they need.
class Screen {
  public:
    static constexpr float kDefaultWidth = 1920.0f;
    static constexpr float kDefaultHeight = 1080.0f;

    static Screen& Current();

    Vec2 size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    // Sizes below one pixel count as one pixel, so that canvas maths never divides by zero.
    void SetSize(Vec2 pixels);

  private:
    Vec2 size_{kDefaultWidth, kDefaultHeight};
};

}  // namespace platform
