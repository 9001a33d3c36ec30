/*
 * Measures text through SDL_ttf, opening the font file once for each pixel size asked for. At
 * keeps the open fonts and Advance keeps the glyph widths, while Width adds up advances and
 * kerning along a line. Sizes are clamped before they serve as cache keys, so 300 and 256 share
 * one entry.
 */
#include "platform/ui/Font.h"

#include "platform/ui/Utf8.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

Font& Font::Bundled() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static const std::unique_ptr<Font> bundled = std::make_unique<Font>(kBundledFile);
    return *bundled;
}

Font::Font(std::filesystem::path file) : file_(std::move(file)) {
    // SDL_ttf counts its initialisations; each font holds one.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("no font renderer: ") + TTF_GetError());
    // Opening one size here proves that the file is usable. The destructor does not run when a
    // constructor throws, so TTF_Quit must be called by hand, after the error text is copied.
    if (At(16) == nullptr) {
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot open the font '" + file_.string() + "': " + why);
    }
}

Font::~Font() {
    // The fonts must be closed while SDL_ttf is still initialised.
    for (const auto& [size, font] : sizes_) TTF_CloseFont(font);
    TTF_Quit();
}

int Font::ClampPixelSize(int pixelSize) {
    return std::clamp(pixelSize, kMinimumPixelSize, kMaximumPixelSize);
}

TTF_Font* Font::At(int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    if (const auto found = sizes_.find(pixelSize); found != sizes_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(file_.c_str(), pixelSize);
    // Only a successful open is stored, so a failed size is tried again at the next call.
    if (font != nullptr) sizes_.emplace(pixelSize, font);
    return font;
}

float Font::LineHeight(int pixelSize) {
    TTF_Font* font = At(pixelSize);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

std::uint32_t Font::Drawn(std::uint32_t codepoint, int pixelSize) {
    TTF_Font* font = At(pixelSize);
    if (font == nullptr || TTF_GlyphIsProvided32(font, codepoint)) return codepoint;
    return TTF_GlyphIsProvided32(font, utf8::kReplacement) ? utf8::kReplacement : '?';
}

float Font::Advance(std::uint32_t codepoint, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    // The size fills the upper 32 bits and the code point the lower 32, so no two pairs collide.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (const auto found = advances_.find(key); found != advances_.end()) return found->second;
    TTF_Font* font = At(pixelSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font != nullptr)
        TTF_GlyphMetrics32(font, Drawn(codepoint, pixelSize), &minX, &maxX, &minY, &maxY, &advance);
    return advances_.emplace(key, static_cast<float>(advance)).first->second;
}

float Font::Width(std::string_view line, int pixelSize) {
    TTF_Font* font = At(pixelSize);
    if (font == nullptr) return 0.0f;
    float width = 0.0f;
    // Zero means there is no left neighbour to kern against, at the start and after a newline.
    std::uint32_t previous = 0;
    for (std::size_t index = 0; index < line.size();) {
        const std::uint32_t codepoint = utf8::Next(line, index);
        if (codepoint == '\n') {
            previous = 0;
            continue;
        }
        if (previous != 0)
            width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint));
        width += Advance(codepoint, pixelSize);
        previous = codepoint;
    }
    return width;
}

}  // namespace platform
