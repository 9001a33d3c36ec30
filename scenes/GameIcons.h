#pragma once

#include <string_view>

namespace platform {
class SpriteLibrary;
}  // namespace platform

// The game's icons, drawn in code: the sprite names that images of the scenes show.
namespace scenes::icons {

inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCoinsSmall = "coins_small";
inline constexpr const char* kCoinsStack = "coins_stack";
inline constexpr const char* kCoinsChest = "coins_chest";
inline constexpr const char* kNitro = "nitro";
inline constexpr const char* kCar = "car";
inline constexpr const char* kXpBoost = "xp_boost";
// The customisation screen's categories.
inline constexpr const char* kPaint = "paint";
inline constexpr const char* kWheels = "wheels";
inline constexpr const char* kPerformance = "performance";
inline constexpr const char* kDecal = "decal";
inline constexpr const char* kNeon = "neon";
inline constexpr const char* kSpoiler = "spoiler";
inline constexpr const char* kSiren = "siren";

// Adds every icon of the game to the library.
void AddGameIcons(platform::SpriteLibrary& library);

// The icon of a reward rarity ("common", "rare", "epic", "legendary", in any case); empty for another.
std::string_view RarityIcon(std::string_view rarity);

}  // namespace scenes::icons
