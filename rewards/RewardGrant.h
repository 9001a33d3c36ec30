#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "rewards/RewardData.h"
#include "rewards/RewardType.h"

#include <vector>

namespace game {

// What one watched video pays, with what its grant needs from the scene the video was asked for in,
// taken at the request: the video may pay after the player has left that scene.
struct RewardGrant {
    // The grant of `type` with what the open scene holds for it now.
    static RewardGrant For(RewardType type);

    RewardType type = RewardType::TripleCoins;
    int carIndex = -1;                           // the car on display in the garage; -1 elsewhere
    platform::Ref<platform::Component> results;  // the results panel of the run (the 3x)
    std::vector<RewardData> ladder;              // the daily reward's days (its full claim)
};

}  // namespace game
