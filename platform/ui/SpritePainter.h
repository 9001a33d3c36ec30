#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The pixels of a painted sprite: RGBA, 8 bits a channel, colour premultiplied by alpha, rows from the
// top.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A colour, or a gradient from the top of the shape to its bottom.
struct Paint {
    Color top;
    Color bottom;
    Paint(Color color) : top(color), bottom(color) {}  // NOLINT(google-explicit-constructor): a plain fill
    Paint(Color topColor, Color bottomColor) : top(topColor), bottom(bottomColor) {}
};

// Draws a sprite in code at any pixel size: shapes in the sprite's own units (x from 0 to its aspect,
// y from 0 at the bottom to 1 at the top), each laid over what is already there, with smooth edges
// at the size painted.
class SpritePainter {
  public:
    SpritePainter(int width, int height, float aspect);

    float aspect() const { return aspect_; }

    void Disc(Vec2 centre, float radius, const Paint& paint);
    // A circle's outline of `width`, centred on the radius.
    void Ring(Vec2 centre, float radius, float width, const Paint& paint);
    void RoundedBox(Vec2 min, Vec2 max, float cornerRadius, const Paint& paint);
    // A stroke with round ends.
    void Line(Vec2 from, Vec2 to, float width, const Paint& paint);
    // A polygon given by its corners in order (either winding; it may be concave).
    void Polygon(const std::vector<Vec2>& corners, const Paint& paint);
    // A circle's arc from `fromDegrees` to `toDegrees` (counter-clockwise from +x) as a stroke of
    // `width` with round ends.
    void Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width, const Paint& paint);

    // The pixels painted so far; the painter is empty afterwards.
    SpritePixels Take();

  private:
    // Lays `paint` over the pixels of the box, with the coverage that the signed distance (sprite
    // units, negative inside) gives each pixel centre.
    void Fill(Vec2 min, Vec2 max, const Paint& paint, const std::function<float(Vec2)>& distance);

    SpritePixels pixels_;  // the size; the bytes are made by Take()
    float aspect_;
    float pixelsPerUnit_;
    std::vector<float> colour_;  // premultiplied RGBA, 4 floats a pixel
};

}  // namespace platform
