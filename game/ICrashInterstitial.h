#pragma once

#include <functional>
#include <string>

namespace game {

// The interstitial shown from the crash screen (ads): tries the placement; `onComplete` runs once the
// attempt is over, shown or not, possibly frames later, so it must capture what it needs by value.
class ICrashInterstitial {
  public:
    virtual void ShowInterstitialAdDirect(const std::string& placementName,
                                          std::function<void()> onComplete) = 0;

  protected:
    ~ICrashInterstitial() = default;
};

}  // namespace game
