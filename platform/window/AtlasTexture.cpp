/*
 * Packs blocks of pixels into one square OpenGL texture, in rows filled from left to right. The
 * constructor creates the texture and calls Clear, which blanks it, restarts the packing at the
 * corner and puts the white cell in through Add. Add only moves its shelf position forward, so
 * space comes back through Clear alone.
 */
#include "platform/window/AtlasTexture.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr int kWhiteSide = 4;  // texels: linear filtering inside it sees white only

}  // namespace

AtlasTexture::AtlasTexture(int size, int padding) : size_(size), padding_(padding) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
}

AtlasTexture::~AtlasTexture() {
    glDeleteTextures(1, &texture_);
}

void AtlasTexture::Clear() {
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    const std::vector<std::uint8_t> blank(
        static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_) * 4, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
    const std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    Vec2 uvMin{};
    Vec2 uvMax{};
    Add(kWhiteSide, kWhiteSide, white.data(), uvMin, uvMax);
    // With the white cell at texels 0 to 4 the midpoint is 2, where linear filtering blends only
    // texels 1 and 2, both white.
    white_ = (uvMin + uvMax) * 0.5f;
}

bool AtlasTexture::Add(int width, int height, const std::uint8_t* rgba, Vec2& uvMin, Vec2& uvMax) {
    // Such a cell would not fit even an empty texture: with size 2048 and padding 2 the limit is
    // 2046.
    if (width + padding_ > size_ || height + padding_ > size_) return false;
    if (shelfX_ + width + padding_ > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + padding_ > size_) return false;
    const int x = shelfX_;
    const int y = shelfY_;
    shelfX_ += width + padding_;
    // The tallest cell decides where the next shelf starts: heights 20 and 32 with padding 2 put
    // it 34 lower.
    shelfHeight_ = std::max(shelfHeight_, height + padding_);

    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const float texel = 1.0f / static_cast<float>(size_);
    uvMin = Vec2{static_cast<float>(x), static_cast<float>(y)} * texel;
    uvMax = uvMin + Vec2{static_cast<float>(width), static_cast<float>(height)} * texel;
    return true;
}

}  // namespace platform
