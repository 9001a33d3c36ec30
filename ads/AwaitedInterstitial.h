#pragma once

#include "platform/ads/AdRecords.h"
#include "platform/engine/Routine.h"

#include <string>

namespace game {

class AdvoraAdsService;

// The interstitial show a placement flow waits for once the service accepted it: its placement and
// whether it reached the screen. The flow's event handlers mark what belongs to it; its watchdog waits
// for the end within the display and close bounds and recovers a show that never reports back.
class AwaitedInterstitial {
  public:
    void Begin(std::string placement);
    void MarkDisplayed() { displayStarted_ = true; }
    void Clear();

    bool awaiting() const { return awaiting_; }
    bool displayStarted() const { return displayStarted_; }
    const std::string& placement() const { return placement_; }

    // An event of the service belongs to the awaited show unless its placement names another one;
    // with no show awaited, nothing belongs.
    bool Owns(const platform::AdInfo& adInfo) const;

    // Waits, once a frame on the real clock, while the show is awaited: at most max(displayTimeout, 1) s
    // for its display, then at most max(closeTimeout, 1) s for its end. A show still awaited when the
    // wait ends has timed out.
    platform::Routine WaitForResult(float displayTimeout, float closeTimeout);

    // Gives up the timed-out show with a warning and has the service replace its ad (when there is a
    // service); nothing when no show is awaited.
    void RecoverTimedOut(AdvoraAdsService* service);
    // The same for a show whose flow ends before it does (its scene closes): nobody would hear of the
    // show's end, and the service would count its ad as showing for good.
    void RecoverCutOff(AdvoraAdsService* service);

  private:
    void Recover(AdvoraAdsService* service, const char* what);

    bool awaiting_ = false;
    bool displayStarted_ = false;
    std::string placement_;
};

}  // namespace game
