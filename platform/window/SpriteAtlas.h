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

// The sprites of a SpriteLibrary painted at the pixel sizes they are shown at, kept in an atlas
// texture. When the texture is full it is cleared and refilled with what is asked for next (cells found
// before a clear, by this atlas or another user of the texture, are gone: see
// AtlasTexture::generation()); a library that changes clears it too.
//
// Needs a current OpenGL context.
class SpriteAtlas {
  public:
    static constexpr int kMaximumPixelSize = 512;

    struct Cell {
        Vec2 uvMin{};  // the sprite's top-left corner
        Vec2 uvMax{};
    };

    // The texture outlives the atlas.
    explicit SpriteAtlas(AtlasTexture& texture) : texture_(texture), generation_(texture.generation()) {}
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The named sprite at the size (each side clamped to 1 to kMaximumPixelSize), painted on first
    // use; null when the library has no such sprite.
    const Cell* Find(const SpriteLibrary& library, std::string_view name, int width, int height);

  private:
    // Forgets the cells of a texture that has been cleared since they were placed.
    void Refresh();

    AtlasTexture& texture_;
    std::unordered_map<std::string, Cell> cells_;  // by name and size
    std::uint64_t libraryGeneration_ = 0;
    std::uint64_t generation_ = 0;  // of the texture the cells are in
};

}  // namespace platform
