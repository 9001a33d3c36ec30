#pragma once

#include "platform/engine/Math.h"
#include "platform/window/AtlasTexture.h"
#include "platform/window/Gl.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace platform {

// One glyph of a laid-out line: where it sits (pixels, y down from the line's top) and where it is in
// the atlas (texture coordinates).
struct PlacedGlyph {
    Vec2 min{};
    Vec2 max{};
    Vec2 uvMin{};
    Vec2 uvMax{};
};

// A laid-out label: its glyphs relative to the top-left corner of its text block, and the block's size.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;  // the glyphs are in line order; lineStarts index them
    std::vector<std::size_t> lineStarts;
    float lineHeight = 0.0f;
    Vec2 size{};
};

// Glyphs of one TrueType font, rendered once per pixel size into an atlas texture (white, their
// coverage as alpha) and kept there. Text is UTF-8; an invalid byte shows as U+FFFD. When the texture
// is full it is cleared and refilled with what is asked for next; layouts made before a clear (by this
// atlas or another user of the texture) must be redone: see AtlasTexture::generation().
//
// Needs SDL_ttf initialised and a current OpenGL context.
class GlyphAtlas {
  public:
    static constexpr int kMinimumPixelSize = 4;
    static constexpr int kMaximumPixelSize = 256;

    // Throws std::runtime_error when the font cannot be opened. The texture outlives the atlas.
    GlyphAtlas(std::filesystem::path fontFile, AtlasTexture& texture);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Lays out the text at the pixel size (clamped to the range above), lines split at '\n'.
    TextLayout Layout(std::string_view text, int pixelSize);

  private:
    struct Glyph {
        Vec2 offset{};  // from the pen position at the line's top
        Vec2 size{};
        Vec2 uvMin{};
        Vec2 uvMax{};
        float advance = 0.0f;
    };

    TextLayout Layout(std::string_view text, int pixelSize, bool mayRestart);
    _TTF_Font* Font(int pixelSize);
    const Glyph& Find(int pixelSize, std::uint32_t codepoint);
    // Forgets the glyphs of a texture that has been cleared since they were placed.
    void Refresh();

    std::filesystem::path fontFile_;
    std::map<int, _TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // pixel size << 32 | codepoint
    AtlasTexture& texture_;
    std::uint64_t generation_ = 0;  // of the texture the glyphs are in
};

}  // namespace platform
