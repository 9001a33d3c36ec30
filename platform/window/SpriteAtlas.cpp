#include "platform/window/SpriteAtlas.h"

#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr int kPadding = 2;  // texels between cells

}  // namespace

SpriteAtlas::SpriteAtlas() : texture_(kTextureSize, GL_RGBA8, kPadding) {}

void SpriteAtlas::Clear() {
    cells_.clear();
    texture_.Clear();
    ++generation_;
}

const SpriteAtlas::Cell* SpriteAtlas::Find(const SpriteLibrary& library, std::string_view name, int width,
                                           int height) {
    if (&library != library_ || library.generation() != libraryGeneration_) {
        if (!cells_.empty()) Clear();
        library_ = &library;
        libraryGeneration_ = library.generation();
    }
    width = std::clamp(width, 1, kMaximumPixelSize);
    height = std::clamp(height, 1, kMaximumPixelSize);
    std::string key(name);
    key += '@' + std::to_string(width) + 'x' + std::to_string(height);
    if (const auto found = cells_.find(key); found != cells_.end()) return &found->second;
    if (!library.Contains(name)) return nullptr;

    const SpritePixels pixels = library.Paint(name, width, height);
    Cell cell;
    if (!texture_.Add(width, height, pixels.rgba.data(), cell.uvMin, cell.uvMax)) {
        // Full: start over. Cells found earlier are gone, which generation() tells.
        Clear();
        if (!texture_.Add(width, height, pixels.rgba.data(), cell.uvMin, cell.uvMax)) return nullptr;
    }
    return &cells_.emplace(std::move(key), cell).first->second;
}

}  // namespace platform
