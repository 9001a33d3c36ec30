/*
 * Turns a placement into text through a fixed table, falling back to the decimal number.
 */
#include "rewards/RewardType.h"

#include <array>
#include <string_view>

namespace game {

std::string PlacementName(AdPlacement placement) {
    // Must stay in enumerator order, because the value is the index: 2 reads "TestDrive".
    static constexpr std::array<std::string_view, 7> kNames = {
        "TripleCoins", "ClaimDailyReward", "TestDrive", "UnlockAllCars",
        "TuningBonus", "BaseCoinsReward",  "NitroOffer"};
    const int value = static_cast<int>(placement);
    if (value < 0 || value >= static_cast<int>(kNames.size())) return std::to_string(value);
    return std::string(kNames[static_cast<std::size_t>(value)]);
}

}  // namespace game
