#pragma once

#include "platform/ui/SpritePainter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// The sprites images show, by name. A sprite is a drawing made in code (no picture files), painted
// at whatever pixel size it is shown, so it is sharp on every screen. Engine-scoped: one library per
// engine, reached through Current().
class SpriteLibrary {
  public:
    using Drawing = std::function<void(SpritePainter&)>;

    static SpriteLibrary& Current();

    // Adds the sprite, or replaces the one of that name. `aspect` is its width over its height.
    void Add(std::string name, Drawing drawing, float aspect = 1.0f);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Width over height; 1 for a name that is not there.
    float Aspect(std::string_view name) const;
    // The named sprite painted at the size; no pixels for a name that is not there.
    SpritePixels Paint(std::string_view name, int width, int height) const;
    // Grows with every Add, so that painted copies can tell they are out of date; no two libraries
    // share a generation above 0.
    std::uint64_t generation() const { return generation_; }

  private:
    struct Sprite {
        Drawing drawing;
        float aspect = 1.0f;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    const Sprite* Find(std::string_view name) const;

    std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
    std::uint64_t generation_ = 0;
};

}  // namespace platform
