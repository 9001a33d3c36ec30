#include "platform/ui/SpriteLibrary.h"

#include "platform/engine/World.h"

#include <atomic>
#include <utility>

namespace platform {
namespace {

// Generations are drawn from one count for every library, so that a library made later (by another
// engine, perhaps at the same address) never passes for an earlier one.
std::atomic<std::uint64_t> generations{0};

}  // namespace

SpriteLibrary& SpriteLibrary::Current() {
    return EngineStatic<SpriteLibrary>();
}

void SpriteLibrary::Add(std::string name, Drawing drawing, float aspect) {
    sprites_.insert_or_assign(std::move(name), Sprite{std::move(drawing), aspect > 0.0f ? aspect : 1.0f});
    generation_ = ++generations;
}

const SpriteLibrary::Sprite* SpriteLibrary::Find(std::string_view name) const {
    const auto found = sprites_.find(name);
    return found != sprites_.end() ? &found->second : nullptr;
}

float SpriteLibrary::Aspect(std::string_view name) const {
    const Sprite* sprite = Find(name);
    return sprite != nullptr ? sprite->aspect : 1.0f;
}

SpritePixels SpriteLibrary::Paint(std::string_view name, int width, int height) const {
    const Sprite* sprite = Find(name);
    if (sprite == nullptr || width <= 0 || height <= 0) return {};
    SpritePainter painter(width, height, sprite->aspect);
    if (sprite->drawing) sprite->drawing(painter);
    return painter.Take();
}

}  // namespace platform
