#pragma once

namespace game {

// Holds off the return-from-background ad and its black cover (ads) while a flow's own full-screen
// ad takes the player away: the rewarded request calls it with 90 s once its show was accepted.
class IReturnAdSuppression {
  public:
    // For at least `seconds` from now (negative counts as 0; a window never gets shorter); hides the
    // cover at once.
    virtual void SuppressBlackoutAndReturnAds(float seconds) = 0;

  protected:
    ~IReturnAdSuppression() = default;
};

}  // namespace game
