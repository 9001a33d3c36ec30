/*
 * The ad service is looked up at each press, so one that appears later is found; a refused request
 * falls through to the warning and a load.
 */
#include "scenes/RewardedVideoButton.h"

#include "game/IRewardedVideo.h"
#include "game/Seam.h"
#include "platform/core/Log.h"

namespace scenes {

void RewardedVideoButton::Request() {
    game::IRewardedVideo* ads = game::FindSeam<game::IRewardedVideo>();
    if (ads != nullptr && ads->ShowRewarded(placementName)) return;
    platform::Log::Warning("No rewarded video is ready for placement '{}'{}", placementName,
                           ads != nullptr ? "" : ": no ad service in the scene");
    if (ads != nullptr) ads->LoadRewarded();
}

}  // namespace scenes
