#pragma once

#include "platform/engine/Math.h"
#include "platform/window/AtlasTexture.h"
#include "platform/window/Gl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class SpriteLibrary;

// The sprites of a SpriteLibrary painted at the pixel sizes they are shown at, kept in one RGBA
// texture (colour premultiplied by alpha). When the texture is full it is cleared and refilled with
// what is asked for next (cells found before then are gone: see generation()); a library that changes
// clears it too.
//
// Needs a current OpenGL context.
class SpriteAtlas {
  public:
    static constexpr int kTextureSize = 2048;
    static constexpr int kMaximumPixelSize = 512;

    struct Cell {
        Vec2 uvMin{};  // the sprite's top-left corner
        Vec2 uvMax{};
    };

    SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The named sprite at the size (each side clamped to 1 to kMaximumPixelSize), painted on first
    // use; null when the library has no such sprite.
    const Cell* Find(const SpriteLibrary& library, std::string_view name, int width, int height);

    GLuint texture() const { return texture_.texture(); }
    // Grows each time the texture is cleared.
    std::uint64_t generation() const { return generation_; }

  private:
    void Clear();

    AtlasTexture texture_;
    std::unordered_map<std::string, Cell> cells_;  // by name and size
    const SpriteLibrary* library_ = nullptr;
    std::uint64_t libraryGeneration_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace platform
