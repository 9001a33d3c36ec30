#pragma once

#include "game/IRewardedVideo.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/Event.h"

#include <string>

namespace game {

// The ad service's rewarded video as the rewards' dispatch needs it (ads): the request with its
// readiness, and the notifications of the show in progress, matched by the dispatch to its own request.
class IRewardedVideoService : public IRewardedVideo {
  public:
    using RewardGrantedEvent =
        platform::Event<const std::string&, const platform::AdInfo&, const platform::AdReward&>;
    using ClosedEvent = platform::Event<const platform::AdInfo&>;
    using DisplayFailedEvent = platform::Event<const platform::AdInfo&, const platform::AdError&>;

    virtual bool IsRewardedReady() const = 0;
    // The video paid, with the placement name of its request (or the ad's own when that was empty).
    virtual RewardGrantedEvent& RewardGrantedNotification() = 0;
    // Closed (a reward may still follow) or failed to show (none will).
    virtual ClosedEvent& RewardedClosedNotification() = 0;
    virtual DisplayFailedEvent& RewardedDisplayFailedNotification() = 0;

  protected:
    ~IRewardedVideoService() = default;
};

}  // namespace game
