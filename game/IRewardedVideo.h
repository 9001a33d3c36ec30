#pragma once

#include <string>

namespace game {

// Rewarded-video requests to the ad service (ads): a show that reports whether it started, and a load.
class IRewardedVideo {
  public:
    virtual bool ShowRewarded(const std::string& placementName) = 0;
    virtual void LoadRewarded() = 0;

  protected:
    ~IRewardedVideo() = default;
};

}  // namespace game
