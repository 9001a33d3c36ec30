/*
 * Paints a sprite when it is first asked for at a pixel size and hands out its place in a shared
 * texture. A find first drops cells outdated by a changed library or a cleared texture, then looks
 * up name and size, and paints only on a miss.
 */
#include "platform/window/SpriteAtlas.h"

#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <string>

namespace platform {

void SpriteAtlas::Refresh() {
    if (generation_ == texture_.generation()) return;
    cells_.clear();
    generation_ = texture_.generation();
}

const SpriteAtlas::Cell* SpriteAtlas::Find(const SpriteLibrary& library, std::string_view name, int width,
                                           int height) {
    if (library.generation() != libraryGeneration_) {
        cells_.clear();  // painted by another library, or before it changed
        libraryGeneration_ = library.generation();
    }
    Refresh();
    width = std::clamp(width, 1, kMaximumPixelSize);
    height = std::clamp(height, 1, kMaximumPixelSize);
    // Built from the clamped size, so "car" at 0 by 900 shares the entry "car@1x512".
    std::string key(name);
    key += '@' + std::to_string(width) + 'x' + std::to_string(height);
    if (const auto found = cells_.find(key); found != cells_.end()) return &found->second;
    if (!library.Contains(name)) return nullptr;

    const SpritePixels pixels = library.Paint(name, width, height);
    Cell cell;
    if (!texture_.Add(width, height, pixels.rgba.data(), cell.uvMin, cell.uvMax)) {
        // Full: start over. Cells found earlier are gone, which the texture's generation tells.
        texture_.Clear();
        // Takes over the new generation now; otherwise the next find would throw away the cell
        // placed below.
        Refresh();
        if (!texture_.Add(width, height, pixels.rgba.data(), cell.uvMin, cell.uvMax)) return nullptr;
    }
    return &cells_.emplace(std::move(key), cell).first->second;
}

}  // namespace platform
