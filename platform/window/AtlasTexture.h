#pragma once

#include "platform/engine/Math.h"
#include "platform/window/Gl.h"

#include <cstdint>

namespace platform {

// A square RGBA texture (colour premultiplied by alpha) that cells are placed in shelf by shelf, left
// to right and then a new shelf below, with a gap between cells so that filtering never bleeds a
// neighbour in. Its first cell is white, for plain colours. Nothing is freed alone: when a cell no
// longer fits, the texture is cleared and filled anew, and generation() tells those who keep cells.
// Sampled linearly, clamped.
//
// Needs a current OpenGL context.
class AtlasTexture {
  public:
    AtlasTexture(int size, int padding);
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // Copies the pixels (RGBA, rows from the top, tightly packed) into a free cell and returns its
    // texture coordinates (uvMin at the top-left corner); false when none is left or it can never fit.
    bool Add(int width, int height, const std::uint8_t* rgba, Vec2& uvMin, Vec2& uvMax);
    // Empties the texture (but for its white cell).
    void Clear();

    GLuint texture() const { return texture_; }
    // A point inside the white cell.
    Vec2 white() const { return white_; }
    // Grows each time the texture is cleared.
    std::uint64_t generation() const { return generation_; }

  private:
    int size_;
    int padding_;
    GLuint texture_ = 0;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    Vec2 white_{};
    std::uint64_t generation_ = 0;
};

}  // namespace platform
