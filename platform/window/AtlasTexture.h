#pragma once

#include "platform/engine/Math.h"
#include "platform/window/Gl.h"

#include <cstdint>

namespace platform {

// A square texture that cells are placed in shelf by shelf, left to right and then a new shelf below,
// with a gap between cells so that filtering never bleeds a neighbour in. Nothing is freed alone: when
// a cell no longer fits, the owner clears the texture and starts over. Sampled linearly, clamped.
//
// Needs a current OpenGL context.
class AtlasTexture {
  public:
    // `format`: GL_R8 (one channel, uploaded as GL_RED) or GL_RGBA8 (uploaded as GL_RGBA).
    AtlasTexture(int size, GLint format, int padding);
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // Copies the pixels (rows from the top, bytes tightly packed) into a free cell and returns its
    // texture coordinates (uvMin at the top-left corner); false when none is left or it can never fit.
    bool Add(int width, int height, const std::uint8_t* pixels, Vec2& uvMin, Vec2& uvMax);
    // Empties the texture.
    void Clear();

    GLuint texture() const { return texture_; }

  private:
    int size_;
    GLint format_;
    int padding_;
    GLuint texture_ = 0;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace platform
