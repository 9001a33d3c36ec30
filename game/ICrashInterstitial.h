#pragma once

#include <functional>
#include <string>

namespace game {

// What the crash screen needs of the scene's interstitial placement controller: a show attempt for a
// placement whose completion runs once the attempt is over, shown or not. The ad subsystem's
// controller component implements it; the crash screen finds it among the active objects by type.
class IDirectInterstitial {
  public:
    virtual void ShowInterstitialAdDirect(const std::string& placementName,
                                          std::function<void()> onComplete) = 0;

  protected:
    ~IDirectInterstitial() = default;
};

}  // namespace game
