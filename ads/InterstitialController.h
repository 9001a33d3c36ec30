#pragma once

#include "ads/AwaitedInterstitial.h"
#include "ads/InterstitialEvents.h"
#include "game/ICrashInterstitial.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"

#include <functional>
#include <string>

namespace game {

// The scene's general interstitial: the garage arrow cadence, placements passed by scene buttons
// (with the ad-break popup) and the crash screen's direct show. One show at a time is pending; it
// ends on the service's close or display failure, or when the display (12 s) or close (120 s)
// watchdog in real time gives up.
class InterstitialController : public platform::Behaviour, public ICrashInterstitial {
  public:
    static constexpr const char* ArrowClicksKey = "CarSelection_ArrowClicks_Lifetime";
    static constexpr const char* PP_InternalAdFlow = "InternalInterstitialActive";

    void Start() override;
    void OnDestroy() override;

    bool IsAdShowing() const { return pending.awaiting(); }

    // Popup flow: the ad-break popup, the internal-ad mark, 60 s without return ads.
    void ShowInterstitialAd(const std::string& placementName);
    // Popup flow whose completion runs exactly once: at display, or when the show never displays.
    void ShowInterstitialAdWithCallback(const std::string& placementName, std::function<void()> onComplete);
    void Button_ShowInterstitialAdWithCallback(const std::string& placementName);
    // Direct flow: a frozen game runs while the ad is on the screen and is frozen again when it ends;
    // an ad that never reaches the screen changes neither time scale nor audio. The completion runs at
    // once, shown or not. True when the service accepted the show.
    bool TryShowInterstitialAdDirect(const std::string& placementName, std::function<void()> onComplete);
    void ShowInterstitialAdDirect(const std::string& placementName,
                                  std::function<void()> onComplete) override;
    void Button_ShowInterstitialAdDirect(const std::string& placementName);
    void ArrowClicked();

    // Settings.
    platform::Ref<platform::GameObject> adBreakPopupPrefab;
    float displayCallbackTimeout = 12.0f;
    float closeCallbackTimeout = 120.0f;

  private:
    bool CanShowInterstitial(const std::string& placementName);
    void BeginPendingShow(const std::string& placementName, std::function<void()> onDisplayed,
                          bool isDirectFlow);
    // Clears the pending show; returns whether it was a direct one that had set the game running.
    bool ClearPendingShow();
    void CompletePendingShow(bool invokeStartCallback);
    void CancelPendingShowBeforeDisplay(bool invokeStartCallback);
    void StartPendingShowWatchdog();
    void StopPendingShowWatchdog();
    platform::Routine PendingShowWatchdog();
    void InvokePendingUserCallback();
    void OpenAdBreakPopup();
    void CloseAdBreakPopupIfAny();
    void LoadInterstitial();
    void BindAds();
    void UnbindAds();
    void InterstitialOnAdShowSucceededEvent(const platform::AdInfo& adInfo);
    void InterstitialOnAdShowFailedEvent(const platform::AdInfo& adInfo, const platform::AdError& error);
    void InterstitialOnAdClosedEvent(const platform::AdInfo& adInfo);

    AwaitedInterstitial pending;
    bool pendingDirectFlow = false;
    int clickCount = 0;
    platform::Ref<platform::GameObject> currentAdBreakPopup;
    std::function<void()> pendingUserCallback;
    InterstitialEvents ads;
    // The direct show on the screen set the game running; its end freezes it again.
    bool directShowUnfroze = false;
    platform::RoutineHandle pendingShowWatchdog{};
};

}  // namespace game
