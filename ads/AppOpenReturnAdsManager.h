#pragma once

#include "ads/AwaitedInterstitial.h"
#include "ads/InterstitialEvents.h"
#include "game/IReturnAdSuppression.h"
#include "platform/ads/AdRecords.h"
#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <string>

namespace game {

// Shows the "AppStart" interstitial when the player comes back after the game lost focus or went to
// the background, and covers the game in black while it is away long enough. Process-wide: the first
// one keeps itself across scene loads, later copies remove their object. Everything here runs on
// real time. The other ad flows hold it off through SuppressBlackoutAndReturnAds and the stored
// "InternalInterstitialActive" mark; other subsystems find it through its IReturnAdSuppression seam. A
// pause that comes while one of the game's own full-screen ads (an interstitial, the return ad itself,
// or a rewarded video) is showing is the ad's, not a trip away: it brings neither the cover nor a return
// ad. A return ad that never reports back is given up after 12 s without display or 120 s without
// close: the cover goes, and the game goes on as it was (the flow changes neither its time scale nor its
// audio).
class AppOpenReturnAdsManager : public platform::Behaviour, public IReturnAdSuppression {
  public:
    static constexpr const char* PP_InternalAdFlow = "InternalInterstitialActive";
    static constexpr const char* PP_AppStartShownOnce = "AppStart_ShownOnce";
    static constexpr const char* PP_SuppressLegacyFlag = "SuppressAppResumeAd";
    static constexpr double kDisplayTimeoutSeconds = 12.0;
    static constexpr double kCloseTimeoutSeconds = 120.0;

    static AppOpenReturnAdsManager* Instance();
    // The stored mark of an internal interstitial flow on screen, saved at once; while it is set no
    // cover and no return ad come.
    static void SetInternalAdFlow(bool active);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Holds off both the cover and return ads for at least `seconds` from now (negative counts as 0;
    // a window never gets shorter) and hides the cover at once.
    void SuppressBlackoutAndReturnAds(float seconds) override;
    void SuppressBlackout(float seconds);
    void SuppressReturnAds(float seconds);

    // The cover's visibility (its group's alpha is 1); false when the cover is gone.
    bool BlackoutShown() const;
    bool ReturnAdPending() const { return isAdShowing; }

    // Placement.
    std::string placementName = "AppStart";
    // Eligibility.
    bool requireAppStartShown = true;
    bool ignoreHasShownOnceGate = false;
    // Overlay (above the cover).
    platform::Ref<platform::GameObject> resumeOverlayPrefab;
    std::string resumeOverlayResourcePath;
    int overlaySortingOrder = 5000;
    float overlayLeadSeconds = 0.2f;
    float overlayMinHoldSeconds = 0.5f;
    // Cover (under the overlay).
    int blackoutSortingOrder = 4990;
    platform::Color blackoutColor = platform::Color::Clear();  // alpha 0: opaque black
    float hideDelayAfterResume = 1.0f;
    float minResumeGuardSeconds = 0.35f;
    // Debounce and gating.
    float minPauseDurationForReturnAd = 1.25f;
    float blackoutMinPauseToShow = 0.75f;

  private:
    void BuildPersistentBlackout();
    void BindAds();
    void UnbindAds();
    static bool InternalAdFlowActive();
    bool ReturnAdAllowedNow();
    void OnPauseLike();
    void OnResumeLike();
    platform::Routine DelayedBlackoutShow(int ticket);
    void BlackoutShowImmediate();
    void BlackoutHideNow();
    void SetCoverShown(bool shown);
    void BlackoutHideDelayed(float delay);
    platform::Routine HideBlackout(float delay);
    platform::Routine ReturnAdFlow();
    platform::Routine ReturnAdWatchdog();
    void EndFlowWithoutAd();
    void OpenResumeOverlay();
    void CloseResumeOverlay();
    void CompleteReturnAd();
    void StopRoutineIfRunning(platform::RoutineHandle& handle);
    void OnInterstitialDisplayed(const platform::AdInfo& adInfo);
    void OnInterstitialClosed(const platform::AdInfo& adInfo);
    void OnAdShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error);

    platform::Ref<platform::GameObject> resumeOverlayInstance;
    bool overlayFlowRunning = false;
    bool isAdShowing = false;
    AwaitedInterstitial returnAd_;
    double lastPauseStartRt = -1.0;
    double lastResumeRt = -1.0;
    bool appPaused = false;
    // The latest pause came while one of the game's own full-screen ads was showing.
    bool pausedByOwnAd_ = false;
    InterstitialEvents ads;
    platform::Ref<platform::GameObject> blackoutRoot;
    platform::Ref<platform::Canvas> blackoutCanvas;
    platform::Ref<platform::CanvasGroup> blackoutCg;
    platform::Ref<platform::Image> blackoutImage;
    platform::RoutineHandle blackoutHideRoutine{};
    platform::RoutineHandle delayedBlackoutRoutine{};
    platform::RoutineHandle returnAdWatchdog_{};
    int pauseTicket = 0;
    double suppressBlackoutUntilRt = 0.0;
    double suppressReturnAdUntilRt = 0.0;
};

}  // namespace game
