#pragma once

#include "platform/engine/GameObject.h"
#include "rewards/RewardData.h"

#include <vector>

namespace game {
class DailyRewardCarousel;
}

namespace scenes {

// The main menu's seven days: coins growing day by day, nitro, an experience boost and a car at the end.
std::vector<game::RewardData> DailyRewardLadder();

// Builds the daily reward popup under `canvas`, on an object "DailyReward" drawn above every other
// canvas: the popup ("Popup", with
// the three day cards, the timer, "ClaimButton", "ClaimDoubleButton" and "SkipButton") over a backdrop
// that keeps clicks off the menu, and the details panel ("RewardDetails", with its spinning card and
// "ContinueButton") shown after a full claim. Call it from a scene builder.
game::DailyRewardCarousel& BuildDailyRewardPopup(platform::GameObject& canvas,
                                                 std::vector<game::RewardData> ladder);

}  // namespace scenes
