#pragma once

#include "platform/core/Color.h"

#include <string>

namespace game {

// What one day of the daily reward ladder grants.
enum class RewardKind { Currency = 0, Car = 1, NitroCharge = 2, XPBoost = 3 };

// One entry of the daily reward ladder, set in the scene.
struct RewardData {
    std::string icon;  // sprite name
    // Coins (Currency) or nitro charges (NitroCharge); also shown for a car.
    int rewardAmount = 0;
    // Catalogue index of the car a Car entry unlocks; -1 unlocks none.
    int carIndex = -1;
    bool isPremium = false;
    std::string rarity;  // shown in upper case
    platform::Color rarityColor = platform::Color::White();
    RewardKind rewardKind = RewardKind::Currency;
};

}  // namespace game
