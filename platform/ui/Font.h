#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace platform {

// The metrics of one TrueType font at whole pixel sizes, read through SDL_ttf, which needs no display:
// the layout of labels is the same headless and in the window. Widths are the glyphs' advances plus
// kerning, in pixels, as the window's glyph atlas places them. Main thread only.
class Font {
  public:
    // The font every label of the game is drawn in.
    static constexpr const char* kBundledFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMinimumPixelSize = 4;
    static constexpr int kMaximumPixelSize = 256;

    // The bundled font, opened at the first call and kept for the process. Throws std::runtime_error
    // when it cannot be opened.
    static Font& Bundled();

    // Throws std::runtime_error when the file cannot be opened as a font.
    explicit Font(std::filesystem::path file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixel sizes are clamped to the range above.
    static int ClampPixelSize(int pixelSize);

    // The distance from one line's top to the next.
    float LineHeight(int pixelSize);
    // The width of one line of UTF-8 text ('\n' counts as nothing).
    float Width(std::string_view line, int pixelSize);
    // The code point drawn for `codepoint`: itself when the font has it, else U+FFFD, else '?'.
    std::uint32_t Drawn(std::uint32_t codepoint, int pixelSize);

  private:
    _TTF_Font* At(int pixelSize);
    float Advance(std::uint32_t codepoint, int pixelSize);

    std::filesystem::path file_;
    std::map<int, _TTF_Font*> sizes_;
    std::unordered_map<std::uint64_t, float> advances_;  // pixel size << 32 | code point
};

}  // namespace platform
