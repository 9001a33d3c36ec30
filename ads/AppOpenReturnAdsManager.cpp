/*
 * Pause and focus changes both feed OnPauseLike and OnResumeLike, which time the absence and
 * decide between a black cover, a return ad or neither. A long enough pause raises the cover from
 * a delayed routine; a resume either schedules its removal or starts ReturnAdFlow, which opens an
 * overlay, asks the service for an interstitial and leaves a watchdog behind. The ad's end arrives
 * through the bound events or the watchdog, and both meet in CompleteReturnAd. The stored mark and
 * the suppression times are read again after waits, because other code can change them between
 * frames.
 */
#include "ads/AppOpenReturnAdsManager.h"

#include "ads/AdvoraAdsService.h"
#include "ads/InterstitialEvents.h"
#include "game/StoredValues.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace game {

namespace {

// A first resume with no pause seen counts as a long absence.
constexpr double kUnknownPauseSeconds = 999.0;

double Now() {
    return platform::Time::RealtimeSinceStartupAsDouble();
}

platform::Ref<AppOpenReturnAdsManager>& Live() {
    return platform::EngineStatic<platform::Ref<AppOpenReturnAdsManager>>();
}

bool StoredFlagIsOne(const char* key) {
    return StoredValues::Flag(key, false);
}

platform::RectTransform& StretchedRect(platform::GameObject& object) {
    platform::RectTransform* rect = object.GetComponent<platform::RectTransform>();
    if (!rect) rect = &object.AddComponent<platform::RectTransform>();
    rect->StretchToParent();
    return *rect;
}

}  // namespace

AppOpenReturnAdsManager* AppOpenReturnAdsManager::Instance() {
    return Live().Get();
}

void AppOpenReturnAdsManager::SetInternalAdFlow(bool active) {
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(PP_InternalAdFlow, active ? 1 : 0);
    store.Save();
}

void AppOpenReturnAdsManager::Awake() {
    if (Instance() && Instance() != this) {
        // A later copy leaves before it touches the slot or builds a second cover; the Instance()
        // tests in the callbacks below keep it inert for as long as they still reach it.
        platform::Destroy(gameObject());
        return;
    }
    Live() = this;
    platform::DontDestroyOnLoad(gameObject());
    // No internal interstitial runs before this first manager exists: a mark left by a run that
    // ended mid-ad would otherwise silence the cover and return ads for good.
    if (StoredFlagIsOne(PP_InternalAdFlow)) SetInternalAdFlow(false);
    BuildPersistentBlackout();
}

void AppOpenReturnAdsManager::Start() {
    if (Instance() != this) return;
    BindAds();
    if (blackoutColor.a == 0.0f) blackoutColor = platform::Color::Black();
    if (blackoutImage) blackoutImage->SetColor(blackoutColor);
    if (ads.service()) ads.service()->LoadInterstitial();
}

void AppOpenReturnAdsManager::OnDestroy() {
    UnbindAds();
    if (Instance() == this) Live() = nullptr;
}

void AppOpenReturnAdsManager::OnApplicationPause(bool paused) {
    if (Instance() != this) return;
    paused ? OnPauseLike() : OnResumeLike();
}

// One trip away can report both a focus and a pause change, so the shared handlers may run twice
// in a row: a second pause restarts the clock and the cover delay, and a second resume is kept
// from starting another flow by overlayFlowRunning and isAdShowing.
void AppOpenReturnAdsManager::OnApplicationFocus(bool focused) {
    if (Instance() != this) return;
    focused ? OnResumeLike() : OnPauseLike();
}

void AppOpenReturnAdsManager::BuildPersistentBlackout() {
    platform::GameObject& root = platform::Engine::Current().CreateObject("PersistentBlackout");
    StretchedRect(root);
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.SetRenderMode(platform::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(blackoutSortingOrder);
    auto& group = root.AddComponent<platform::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);

    platform::GameObject& imageObject = platform::Engine::Current().CreateObject("Image");
    imageObject.transform().SetParent(&root.transform(), false);
    StretchedRect(imageObject);
    auto& image = imageObject.AddComponent<platform::Image>();
    image.SetColor(blackoutColor.a == 0.0f ? platform::Color::Black() : blackoutColor);
    image.SetRaycastTarget(true);

    // The cover is a root object of its own, not a child of the manager, so it needs its own
    // exemption from scene unloading.
    platform::DontDestroyOnLoad(root);
    blackoutRoot = root;
    blackoutCanvas = canvas;
    blackoutCg = group;
    blackoutImage = image;
}

bool AppOpenReturnAdsManager::BlackoutShown() const {
    return blackoutCg && blackoutCg->alpha() >= 1.0f;
}

void AppOpenReturnAdsManager::SuppressBlackoutAndReturnAds(float seconds) {
    SuppressBlackout(seconds);
    SuppressReturnAds(seconds);
}

void AppOpenReturnAdsManager::SuppressBlackout(float seconds) {
    // Taking the later end keeps a longer window intact: with one open until 110, a call at 105
    // for 2 seconds gives 107 and leaves 110 in place. A cover still waiting in
    // DelayedBlackoutShow needs no cancelling, because that routine tests this time before it
    // shows anything.
    suppressBlackoutUntilRt = std::max(suppressBlackoutUntilRt, Now() + std::max(0.0f, seconds));
    BlackoutHideNow();
}

void AppOpenReturnAdsManager::SuppressReturnAds(float seconds) {
    suppressReturnAdUntilRt = std::max(suppressReturnAdUntilRt, Now() + std::max(0.0f, seconds));
}

void AppOpenReturnAdsManager::BindAds() {
    ads.Bind([this](const platform::AdInfo& info) { OnInterstitialDisplayed(info); },
             [this](const platform::AdInfo& info) { OnInterstitialClosed(info); },
             [this](const platform::AdInfo& info, const platform::AdError& error) {
                 OnAdShowFailed(info, error);
             });
}

void AppOpenReturnAdsManager::UnbindAds() {
    ads.Unbind();
}

bool AppOpenReturnAdsManager::InternalAdFlowActive() {
    return StoredFlagIsOne(PP_InternalAdFlow);
}

// Holds the conditions that can change while ReturnAdFlow waits, which is why the flow asks twice.
// The pause length and the shown-once gate are settled in OnResumeLike and not tested again.
bool AppOpenReturnAdsManager::ReturnAdAllowedNow() {
    BindAds();
    return ads.service() && ads.service()->IsInterstitialReady() && !InternalAdFlowActive() &&
           Now() >= suppressReturnAdUntilRt && !StoredFlagIsOne("RemoveAds");
}

void AppOpenReturnAdsManager::OnPauseLike() {
    appPaused = true;
    lastPauseStartRt = Now();
    // The game's own full-screen ad takes the screen as another app would; that is no trip away.
    BindAds();
    // Remembered for the resume, since the ad may have closed by then and the service would give a
    // different answer.
    pausedByOwnAd_ = ads.service() && ads.service()->IsFullscreenAdShowing();
    if (InternalAdFlowActive() || pausedByOwnAd_) return;
    if (Now() < suppressBlackoutUntilRt) return;
    StopRoutineIfRunning(delayedBlackoutRoutine);
    ++pauseTicket;
    delayedBlackoutRoutine = StartRoutine(DelayedBlackoutShow(pauseTicket));
}

platform::Routine AppOpenReturnAdsManager::DelayedBlackoutShow(int ticket) {
    const double deadline = Now() + std::max(0.0f, blackoutMinPauseToShow);
    while (Now() < deadline) {
        if (!appPaused || pauseTicket != ticket) co_return;
        co_await platform::NextFrame{};
    }
    if (appPaused && pauseTicket == ticket && !InternalAdFlowActive() && Now() >= suppressBlackoutUntilRt) {
        BlackoutShowImmediate();
    }
}

void AppOpenReturnAdsManager::OnResumeLike() {
    appPaused = false;
    lastResumeRt = Now();
    BindAds();
    StopRoutineIfRunning(delayedBlackoutRoutine);

    // lastPauseStartRt starts at -1, so a resume with no pause before it takes 999 seconds and
    // passes the default duration test.
    const double pause = lastPauseStartRt > 0.0 ? lastResumeRt - lastPauseStartRt : kUnknownPauseSeconds;
    platform::PreferenceStore& store = platform::Preferences();
    if (StoredFlagIsOne(PP_SuppressLegacyFlag)) {
        store.SetInt(PP_SuppressLegacyFlag, 0);
        BlackoutHideDelayed(hideDelayAfterResume);
        return;
    }
    if (InternalAdFlowActive() || pausedByOwnAd_) {
        BlackoutHideDelayed(hideDelayAfterResume);
        return;
    }
    // Ends the resume before the ad tests, so a window opened by SuppressBlackout alone also keeps
    // this resume from starting an ad.
    if (Now() < suppressBlackoutUntilRt) {
        BlackoutHideNow();
        return;
    }
    if (pause < blackoutMinPauseToShow) BlackoutHideDelayed(hideDelayAfterResume);
    // With the defaults, leaving at 100 and returning at 101 makes a pause of 1.0: long enough for
    // the cover (0.75) but short of an ad (1.25), so the cover just goes. A pause of 2.0 goes on
    // to the remaining tests. The shown-once mark uses the same key that AppStartInterstitial
    // saves when its ad closes.
    if (pause < minPauseDurationForReturnAd || Now() < suppressReturnAdUntilRt ||
        (requireAppStartShown && !ignoreHasShownOnceGate &&
         !StoredValues::Flag(PP_AppStartShownOnce, false))) {
        BlackoutHideDelayed(hideDelayAfterResume);
        return;
    }
    if (!ads.service() || !ads.service()->IsInterstitialReady() || StoredFlagIsOne("RemoveAds")) {
        BlackoutHideDelayed(hideDelayAfterResume);
        if (ads.service()) ads.service()->LoadInterstitial();
        return;
    }
    // overlayFlowRunning spans the flow from its start to the end of the hold, isAdShowing from
    // just before the request to the ad's end; they overlap, which leaves no gap for a second
    // flow.
    if (overlayFlowRunning || isAdShowing) return;
    StartRoutine(ReturnAdFlow());
}

platform::Routine AppOpenReturnAdsManager::ReturnAdFlow() {
    overlayFlowRunning = true;
    const double guardLeft = lastResumeRt + minResumeGuardSeconds - Now();
    if (guardLeft > 0.0) co_await platform::WaitForSecondsRealtime{guardLeft};
    if (!ReturnAdAllowedNow()) {
        EndFlowWithoutAd();
        co_return;
    }
    OpenResumeOverlay();
    co_await platform::WaitForEndOfFrame{};
    platform::Canvas::ForceUpdateCanvases();
    if (overlayLeadSeconds > 0.0f) co_await platform::WaitForSecondsRealtime{overlayLeadSeconds};
    if (!ReturnAdAllowedNow()) {
        CloseResumeOverlay();
        EndFlowWithoutAd();
        co_return;
    }
    // Both marks are set before the request because the service can answer inside the call, and
    // events are ignored unless returnAd_ owns them.
    returnAd_.Begin(placementName);
    isAdShowing = true;
    if (ads.service() && ads.service()->ShowInterstitial(placementName)) {
        StopRoutineIfRunning(returnAdWatchdog_);
        // Started only when the request was accepted and not already answered within the call.
        if (returnAd_.awaiting()) returnAdWatchdog_ = StartRoutine(ReturnAdWatchdog());
        // The hold does not keep the overlay up, as CompleteReturnAd may close it at any time; it
        // keeps overlayFlowRunning set, so a resume right after a very short ad starts no second
        // flow.
        if (overlayMinHoldSeconds > 0.0f) co_await platform::WaitForSecondsRealtime{overlayMinHoldSeconds};
        overlayFlowRunning = false;
        co_return;
    }
    returnAd_.Clear();
    isAdShowing = false;
    CloseResumeOverlay();
    EndFlowWithoutAd();
}

void AppOpenReturnAdsManager::EndFlowWithoutAd() {
    overlayFlowRunning = false;
    BlackoutHideDelayed(hideDelayAfterResume);
    if (ads.service()) ads.service()->LoadInterstitial();
}

platform::Routine AppOpenReturnAdsManager::ReturnAdWatchdog() {
    co_await returnAd_.WaitForResult(static_cast<float>(kDisplayTimeoutSeconds),
                                     static_cast<float>(kCloseTimeoutSeconds));
    // Cleared before CompleteReturnAd, which stops whatever this handle names and would otherwise
    // stop the routine that is calling it.
    returnAdWatchdog_ = {};
    if (!returnAd_.awaiting()) co_return;
    BindAds();
    returnAd_.RecoverTimedOut(ads.service());
    CompleteReturnAd();
    // Replaces the delayed hide that CompleteReturnAd has just scheduled, so the cover goes at
    // once after a timeout.
    BlackoutHideNow();
}

void AppOpenReturnAdsManager::StopRoutineIfRunning(platform::RoutineHandle& handle) {
    if (IsRoutineRunning(handle)) StopRoutine(handle);
    handle = {};
}

void AppOpenReturnAdsManager::BlackoutShowImmediate() {
    if (!blackoutCg) return;
    StopRoutineIfRunning(blackoutHideRoutine);
    SetCoverShown(true);
}

void AppOpenReturnAdsManager::BlackoutHideNow() {
    if (!blackoutCg) return;
    StopRoutineIfRunning(blackoutHideRoutine);
    SetCoverShown(false);
}

void AppOpenReturnAdsManager::SetCoverShown(bool shown) {
    blackoutCg->SetAlpha(shown ? 1.0f : 0.0f);
    // Only a cover on screen takes the player's touches; a hidden one lets them through to the game.
    blackoutCg->SetBlocksRaycasts(shown);
}

// Each call starts the delay again: with 1 second, requests at 10.0 and 10.4 hide the cover once,
// at 11.4.
void AppOpenReturnAdsManager::BlackoutHideDelayed(float delay) {
    if (!blackoutCg) return;
    StopRoutineIfRunning(blackoutHideRoutine);
    blackoutHideRoutine = StartRoutine(HideBlackout(delay));
}

platform::Routine AppOpenReturnAdsManager::HideBlackout(float delay) {
    co_await platform::WaitForSecondsRealtime{std::max(0.0f, delay)};
    if (blackoutCg) SetCoverShown(false);
    blackoutHideRoutine = {};
}

// The prefab wins over the resource path. With neither, or when loading yields null, there is no
// overlay and ReturnAdFlow still goes on to request the ad.
void AppOpenReturnAdsManager::OpenResumeOverlay() {
    CloseResumeOverlay();
    platform::GameObject* overlayTemplate = resumeOverlayPrefab.Get();
    if (!overlayTemplate && !resumeOverlayResourcePath.empty()) {
        overlayTemplate = platform::Assets().LoadTemplate(resumeOverlayResourcePath);
    }
    if (!overlayTemplate) return;
    platform::GameObject& overlay = platform::Instantiate(*overlayTemplate);
    platform::Canvas* canvas = overlay.GetComponentInChildren<platform::Canvas>(true);
    if (!canvas) canvas = &overlay.AddComponent<platform::Canvas>();
    canvas->SetRenderMode(platform::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(overlaySortingOrder);
    StretchedRect(overlay);
    if (auto* group = overlay.GetComponentInChildren<platform::CanvasGroup>(true)) group->SetAlpha(1.0f);
    overlay.SetActive(true);
    resumeOverlayInstance = overlay;
}

void AppOpenReturnAdsManager::CloseResumeOverlay() {
    if (resumeOverlayInstance) platform::Destroy(*resumeOverlayInstance);
    resumeOverlayInstance = nullptr;
}

// Common end for an ad that closed, failed or timed out. It leaves overlayFlowRunning alone,
// because ReturnAdFlow clears that after its hold.
void AppOpenReturnAdsManager::CompleteReturnAd() {
    StopRoutineIfRunning(returnAdWatchdog_);
    returnAd_.Clear();
    isAdShowing = false;
    CloseResumeOverlay();
    BlackoutHideDelayed(hideDelayAfterResume);
    if (ads.service()) ads.service()->LoadInterstitial();
}

void AppOpenReturnAdsManager::OnInterstitialDisplayed(const platform::AdInfo& adInfo) {
    if (returnAd_.Owns(adInfo)) returnAd_.MarkDisplayed();
}

void AppOpenReturnAdsManager::OnInterstitialClosed(const platform::AdInfo& adInfo) {
    if (returnAd_.Owns(adInfo)) CompleteReturnAd();
}

void AppOpenReturnAdsManager::OnAdShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error) {
    static_cast<void>(error);
    if (returnAd_.Owns(adInfo)) CompleteReturnAd();
}

}  // namespace game
