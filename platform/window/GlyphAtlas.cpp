/*
 * Turns UTF-8 text into positioned quads whose pixels lie in a shared texture. Layout walks the
 * text with a pen, and Find supplies each codepoint's glyph, rendering it through SDL_ttf and
 * packing it into the texture on first use. Fonts are opened per pixel size on demand and stay
 * open until destruction. The cached glyphs hold texture coordinates, so they are valid only while
 * the stored generation equals the texture's; Refresh compares the two before the cache is read.
 */
#include "platform/window/GlyphAtlas.h"

#include "platform/ui/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {}  // namespace

// Opening one size here makes an unusable font file fail at construction. A later failure at
// another size does not throw: Layout then returns an empty layout with zero line height.
GlyphAtlas::GlyphAtlas(std::filesystem::path fontFile, AtlasTexture& texture)
    : fontFile_(std::move(fontFile)), texture_(texture), generation_(texture.generation()) {
    if (Font(16) == nullptr)
        throw std::runtime_error("cannot open the font '" + fontFile_.string() + "': " + TTF_GetError());
}

GlyphAtlas::~GlyphAtlas() {
    for (const auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* GlyphAtlas::Font(int pixelSize) {
    const auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    // Only successes are stored, so a size that failed to open is tried again on the next call.
    if (font != nullptr) fonts_.emplace(pixelSize, font);
    return font;
}

void GlyphAtlas::Refresh() {
    if (generation_ == texture_.generation()) return;
    glyphs_.clear();
    generation_ = texture_.generation();
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(int pixelSize, std::uint32_t codepoint) {
    Refresh();
    // The key keeps the codepoint asked for, before any substitution below, so a missing character
    // is found directly next time. Size 16 and 'A' (65) give 16 * 2^32 + 65.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    Glyph glyph;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return glyphs_[key];
    if (!TTF_GlyphIsProvided32(font, codepoint))
        codepoint = TTF_GlyphIsProvided32(font, utf8::kReplacement) ? utf8::kReplacement : '?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance);
    glyph.advance = static_cast<float>(advance);
    // A space is not rendered; it keeps a zero size and only its advance moves the pen.
    SDL_Surface* rendered = codepoint == ' '
                                ? nullptr
                                : TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface =
        rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface != nullptr) {
        // White, premultiplied: every channel is the coverage.
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(surface->w) * surface->h * 4);
        SDL_LockSurface(surface);
        for (int row = 0; row < surface->h; ++row) {
            // Rows are stepped by pitch, since a surface may pad them, while the copy is packed
            // tightly at four bytes a pixel.
            const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
            for (int column = 0; column < surface->w; ++column) {
                const std::size_t at = static_cast<std::size_t>(row * surface->w + column) * 4;
                std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(at), 4, pixels[column * 4 + 3]);
            }
        }
        SDL_UnlockSurface(surface);
        // A glyph reaching left of the pen shifts by that overhang: minX -2 gives offset -2, minX
        // 3 gives 0.
        glyph.offset = {static_cast<float>(std::min(minX, 0)), 0.0f};
        glyph.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        bool added = texture_.Add(surface->w, surface->h, coverage.data(), glyph.uvMin, glyph.uvMax);
        if (!added) {
            // Full: start over. Glyphs of earlier layouts are gone, which the texture's generation tells.
            texture_.Clear();
            // Drops the entries pointing into the cleared texture and takes the new generation
            // before this glyph is stored; otherwise the next Refresh would discard it too.
            Refresh();
            added = texture_.Add(surface->w, surface->h, coverage.data(), glyph.uvMin, glyph.uvMax);
        }
        SDL_FreeSurface(surface);
        if (!added) return glyphs_[key];
    }
    return glyphs_.emplace(key, glyph).first->second;
}

TextLayout GlyphAtlas::Layout(std::string_view text, int pixelSize) {
    // A request for 2 is laid out at 4, one for 300 at 256.
    return Layout(text, std::clamp(pixelSize, kMinimumPixelSize, kMaximumPixelSize), true);
}

TextLayout GlyphAtlas::Layout(std::string_view text, int pixelSize, bool mayRestart) {
    TextLayout layout;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return layout;
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    Refresh();
    const std::uint64_t generation = texture_.generation();
    float penX = 0.0f;
    float top = 0.0f;
    std::uint32_t previous = 0;
    layout.lineStarts.push_back(0);
    for (std::size_t index = 0; index < text.size();) {
        const std::uint32_t codepoint = utf8::Next(text, index);
        if (codepoint == '\n') {
            layout.lineWidths.push_back(penX);
            layout.size.x = std::max(layout.size.x, penX);
            penX = 0.0f;
            top += layout.lineHeight;
            previous = 0;
            // Starts count placed glyphs, not bytes, and spaces place none: "a b\nc" gives 0 and
            // 2.
            layout.lineStarts.push_back(layout.glyphs.size());
            continue;
        }
        if (previous != 0)
            penX += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint));
        const Glyph& glyph = Find(pixelSize, codepoint);
        // The atlas started over mid-way: lay out again once (a label larger than the whole atlas keeps
        // what fits).
        if (texture_.generation() != generation && mayRestart) return Layout(text, pixelSize, false);
        if (glyph.size.x > 0.0f) {
            const Vec2 min{penX + glyph.offset.x, top + glyph.offset.y};
            layout.glyphs.push_back({min, min + glyph.size, glyph.uvMin, glyph.uvMax});
        }
        penX += glyph.advance;
        previous = codepoint;
    }
    // The last line has no newline to close it, so empty text still yields one line of zero width
    // and full line height.
    layout.lineWidths.push_back(penX);
    layout.size = {std::max(layout.size.x, penX), top + layout.lineHeight};
    return layout;
}

}  // namespace platform
