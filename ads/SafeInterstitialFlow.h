#pragma once

#include "ads/AwaitedInterstitial.h"
#include "ads/InterstitialEvents.h"
#include "game/IShowroomOrbit.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenFade.h"

#include <string>
#include <utility>

namespace game {

class AdvoraAdsService;

// The garage's and the main menu's staged interstitial: after a short settle the menu fades out, the
// screen fades down and the showroom camera swings round the car; after a random pause the ad shows,
// and then all of it is undone in reverse. A missing menu group, screen fade or camera skips its
// stages. One flow runs at a time. Every wait ends: the ad's within its display and close bounds (real
// time), a screen fade whose completion never comes shortly after its duration, a fade or swing of
// something destroyed at once. The two flows differ in the hooks below.
class SafeInterstitialFlow : public platform::Behaviour {
  public:
    void OnDestroy() override;

    bool FlowActive() const { return safeFlowActive; }
    bool AwaitingInterstitialResult() const { return awaited.awaiting(); }

    // Settings.
    std::string interPlacement;
    float uiFadeDuration = 0.25f;
    platform::Ref<platform::ScreenFade> screenFade;
    // The showroom camera, swung through its IShowroomOrbit seam.
    platform::Ref<platform::Behaviour> showroomCamera;
    float camShowcaseDuration = 0.9f;
    float camReturnDuration = 0.6f;
    bool useAbsoluteOrbitX = false;
    float orbitXStart = 0.0f;
    float orbitXEnd = 45.0f;
    float orbitXDelta = 45.0f;
    platform::Vec2 preAdDelayRange{0.9f, 1.15f};
    float settleDelay = 0.35f;
    float postAdDelay = 0.3f;
    float displayCallbackTimeout = 12.0f;
    float closeCallbackTimeout = 120.0f;

  protected:
    explicit SafeInterstitialFlow(std::string placement) : interPlacement(std::move(placement)) {}

    // Starts the flow unless one runs or the variant's entry refuses.
    void TrySafeShowFlow(const std::string& placementName);
    void BindAds();
    void UnbindAds();
    AdvoraAdsService* BoundAds() const { return ads.service(); }
    // Asks the bound service, if any, for the next interstitial.
    void LoadInterstitial();

    // Entry: false keeps the flow from starting; true lets it run (after the variant's own marks).
    virtual bool EnterFlow() = 0;
    // The menu's canvas group faded out around the ad, or null.
    virtual platform::CanvasGroup* MenuUI() const = 0;
    // Game time waited in place of the screen fade when there is none.
    virtual float WaitWithoutScreenFade() const = 0;
    // Just before the show request; once the service accepted it.
    virtual void OnShowRequested() {}
    virtual void OnShowAccepted() {}
    // The flow's end, before it counts as over.
    virtual void LeaveFlow() {}

  private:
    platform::Routine SafeShowFlow(std::string placementName);
    platform::Routine ShowAndWait(std::string placementName);
    platform::Routine FadeScreen(bool down);
    platform::Routine AnimateOrbitX(float from, float to, float duration);
    platform::Routine FadeCanvasGroup(platform::Ref<platform::CanvasGroup> group, float from, float to,
                                      float duration);
    IShowroomOrbit* Orbit() const;
    void RecoverTimedOutInterstitial();
    void OnAdDisplayed(const platform::AdInfo& adInfo);
    void OnAdClosed(const platform::AdInfo& adInfo);
    void OnAdShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error);

    bool safeFlowActive = false;
    AwaitedInterstitial awaited;
    InterstitialEvents ads;
    // The camera's pose before the swing, put back after the ad.
    bool orbitSaved = false;
    float _origOrbitX = 0.0f;
    bool _origAuto = false;
};

}  // namespace game
