#pragma once

#include <string>

namespace game {

// What a rewarded video pays (RewardManager::GiveReward), and the placement it is requested for. The two
// share members and values; a placement's member name is the placement sent to the ad service.
enum class RewardType {
    TripleCoins = 0,
    ClaimDailyReward = 1,
    TestDrive = 2,
    UnlockAllCars = 3,
    TuningBonus = 4,
    BaseCoinsReward = 5,
    NitroOffer = 6,
};

enum class AdPlacement {
    TripleCoins = 0,
    ClaimDailyReward = 1,
    TestDrive = 2,
    UnlockAllCars = 3,
    TuningBonus = 4,
    BaseCoinsReward = 5,
    NitroOffer = 6,
};

// The member's name ("TripleCoins"); a value outside the members reads as its number.
std::string PlacementName(AdPlacement placement);

}  // namespace game
