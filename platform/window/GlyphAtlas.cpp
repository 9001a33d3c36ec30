#include "platform/window/GlyphAtlas.h"

#include "platform/ui/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

constexpr int kPadding = 1;  // between cells, so that filtering never bleeds a neighbour in

}  // namespace

GlyphAtlas::GlyphAtlas(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    if (Font(16) == nullptr)
        throw std::runtime_error("cannot open the font '" + fontFile_.string() + "': " + TTF_GetError());
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
}

GlyphAtlas::~GlyphAtlas() {
    for (const auto& [size, font] : fonts_) TTF_CloseFont(font);
    glDeleteTextures(1, &texture_);
}

TTF_Font* GlyphAtlas::Font(int pixelSize) {
    const auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (font != nullptr) fonts_.emplace(pixelSize, font);
    return font;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(kTextureSize) * kTextureSize, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
}

bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + kPadding > kTextureSize || height + kPadding > kTextureSize) return false;
    if (shelfX_ + width + kPadding > kTextureSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kTextureSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(int pixelSize, std::uint32_t codepoint) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    Glyph glyph;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return glyphs_[key];
    if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = TTF_GlyphIsProvided32(font, utf8::kReplacement) ? utf8::kReplacement : '?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance);
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = codepoint == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface != nullptr) {
        int x = 0, y = 0;
        if (!Reserve(surface->w, surface->h, x, y)) {
            // Full: start over. Glyphs of earlier layouts are gone, which generation() tells.
            Clear();
            if (!Reserve(surface->w, surface->h, x, y)) {
                SDL_FreeSurface(surface);
                return glyphs_[key];
            }
        }
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(surface->w) * surface->h);
        SDL_LockSurface(surface);
        for (int row = 0; row < surface->h; ++row) {
            const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
            for (int column = 0; column < surface->w; ++column)
                coverage[static_cast<std::size_t>(row * surface->w + column)] = pixels[column * 4 + 3];
        }
        SDL_UnlockSurface(surface);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, surface->w, surface->h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        constexpr float kTexel = 1.0f / static_cast<float>(kTextureSize);
        glyph.offset = {static_cast<float>(std::min(minX, 0)), 0.0f};
        glyph.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        glyph.uvMin = Vec2{static_cast<float>(x), static_cast<float>(y)} * kTexel;
        glyph.uvMax = glyph.uvMin + glyph.size * kTexel;
        SDL_FreeSurface(surface);
    }
    return glyphs_.emplace(key, glyph).first->second;
}

TextLayout GlyphAtlas::Layout(std::string_view text, int pixelSize) {
    return Layout(text, std::clamp(pixelSize, kMinimumPixelSize, kMaximumPixelSize), true);
}

TextLayout GlyphAtlas::Layout(std::string_view text, int pixelSize, bool mayRestart) {
    TextLayout layout;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return layout;
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const std::uint64_t generation = generation_;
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
            layout.lineStarts.push_back(layout.glyphs.size());
            continue;
        }
        if (previous != 0) penX += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint));
        const Glyph& glyph = Find(pixelSize, codepoint);
        // The atlas started over mid-way: lay out again once (a label larger than the whole atlas keeps
        // what fits).
        if (generation_ != generation && mayRestart) return Layout(text, pixelSize, false);
        if (glyph.size.x > 0.0f) {
            const Vec2 min{penX + glyph.offset.x, top + glyph.offset.y};
            layout.glyphs.push_back({min, min + glyph.size, glyph.uvMin, glyph.uvMax});
        }
        penX += glyph.advance;
        previous = codepoint;
    }
    layout.lineWidths.push_back(penX);
    layout.size = {std::max(layout.size.x, penX), top + layout.lineHeight};
    return layout;
}

}  // namespace platform
