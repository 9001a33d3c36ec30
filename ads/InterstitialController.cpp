/*
 * Takes one interstitial at a time from request to end, in two variants: a popup flow that reports
 * back at display, and a direct flow that lets a frozen game run while the ad is on screen. A
 * request passes CanShowInterstitial, is recorded in pending, goes to the service, and then gets a
 * watchdog or is cancelled. Service events and the watchdog both lead to CompletePendingShow,
 * after checking that the show is still awaited. When a show ends, its state is cleared before a
 * remaining callback runs, so that callback can request the next show.
 */
#include "ads/InterstitialController.h"

#include "ads/AdBreakPopup.h"
#include "ads/AdvoraAdsService.h"
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/InterstitialEvents.h"
#include "game/StoredValues.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"

#include <exception>
#include <utility>

namespace game {

namespace {

constexpr float kPopupSuppressionSeconds = 60.0f;
constexpr float kCallbackSuppressionSeconds = 30.0f;
constexpr float kDirectSuppressionSeconds = 30.0f;
constexpr int kArrowClicksBeforeFirstAd = 15;
constexpr int kArrowClicksBetweenAds = 6;
// More presses than a lifetime holds; a larger stored count is not ours (and would overflow).
constexpr int kMostArrowClicks = 1'000'000'000;

void SuppressReturnAds(float seconds) {
    if (AppOpenReturnAdsManager* manager = AppOpenReturnAdsManager::Instance()) {
        manager->SuppressBlackoutAndReturnAds(seconds);
    }
}

}  // namespace

void InterstitialController::Start() {
    BindAds();
    LoadInterstitial();
    // The stored count is read back, so the cadence in ArrowClicked continues across scenes
    // instead of starting again from zero.
    clickCount = StoredValues::IntIn(ArrowClicksKey, 0, kMostArrowClicks, 0);
}

void InterstitialController::OnDestroy() {
    StopPendingShowWatchdog();
    // A show cut off here never reports back to this controller: the service gets a new ad, and the
    // internal-ad mark goes, or every later interstitial and return ad would wait for good.
    if (pending.awaiting()) {
        // Needs the bound service, so it has to run before UnbindAds. It clears the record before
        // it calls the service, so the handlers ignore events raised during the recovery.
        pending.RecoverCutOff(ads.service());
        AppOpenReturnAdsManager::SetInternalAdFlow(false);
    }
    UnbindAds();
    pendingUserCallback = nullptr;
    CloseAdBreakPopupIfAny();
}

// The common gate of the show methods, with a side effect: when the service has no ad ready it
// asks for one, so a refused request prepares a later one. A non-empty placement name is also the
// key of a stored flag, read with true as its default, that can switch that placement off.
bool InterstitialController::CanShowInterstitial(const std::string& placementName) {
    if (AdvoraAdsService::AdsRemoved()) return false;
    // A second request must not replace the record and callback of the show that is still running.
    if (pending.awaiting()) return false;
    if (!placementName.empty() && !StoredValues::Flag(placementName, true)) return false;
    BindAds();
    if (!ads.service()) return false;
    if (ads.service()->IsInterstitialReady()) return true;
    ads.service()->LoadInterstitial();
    return false;
}

void InterstitialController::BeginPendingShow(const std::string& placementName,
                                              std::function<void()> onDisplayed, bool isDirectFlow) {
    // The record has to be set before the service is asked to show: an event raised from inside
    // that call would otherwise belong to no show and be ignored.
    pending.Begin(placementName);
    pendingUserCallback = std::move(onDisplayed);
    pendingDirectFlow = isDirectFlow;
}

void InterstitialController::ShowInterstitialAd(const std::string& placementName) {
    if (!CanShowInterstitial(placementName)) return;
    BeginPendingShow(placementName, nullptr, false);
    AppOpenReturnAdsManager::SetInternalAdFlow(true);
    OpenAdBreakPopup();
    SuppressReturnAds(kPopupSuppressionSeconds);
    if (ads.service() && ads.service()->ShowInterstitial(placementName)) {
        StartPendingShowWatchdog();
    } else {
        CancelPendingShowBeforeDisplay(false);
    }
}

void InterstitialController::ShowInterstitialAdWithCallback(const std::string& placementName,
                                                            std::function<void()> onComplete) {
    if (!CanShowInterstitial(placementName)) {
        // A refused request completes at once, so a caller that goes on only from its callback is
        // not left waiting.
        if (onComplete) onComplete();
        return;
    }
    BeginPendingShow(placementName, std::move(onComplete), false);
    AppOpenReturnAdsManager::SetInternalAdFlow(true);
    OpenAdBreakPopup();
    SuppressReturnAds(kCallbackSuppressionSeconds);
    if (ads.service() && ads.service()->ShowInterstitial(placementName)) {
        StartPendingShowWatchdog();
    } else {
        // The completion runs here although no ad was displayed, because no later event will come
        // to run it.
        CancelPendingShowBeforeDisplay(true);
    }
}

void InterstitialController::Button_ShowInterstitialAdWithCallback(const std::string& placementName) {
    ShowInterstitialAdWithCallback(placementName, nullptr);
}

bool InterstitialController::TryShowInterstitialAdDirect(const std::string& placementName,
                                                         std::function<void()> onComplete) {
    if (!CanShowInterstitial(placementName)) {
        if (onComplete) onComplete();
        return false;
    }
    // The completion is deliberately not stored: it runs at the end of this method, and a stored
    // copy would run again at display.
    BeginPendingShow(placementName, nullptr, true);
    const bool accepted = ads.service() && ads.service()->ShowInterstitial(placementName);
    if (accepted) {
        StartPendingShowWatchdog();
        SuppressReturnAds(kDirectSuppressionSeconds);
    } else {
        CancelPendingShowBeforeDisplay(false);
    }
    // An accepted show is normally still pending here, so a completion that requests another
    // interstitial is refused.
    if (onComplete) onComplete();
    return accepted;
}

void InterstitialController::ShowInterstitialAdDirect(const std::string& placementName,
                                                      std::function<void()> onComplete) {
    static_cast<void>(TryShowInterstitialAdDirect(placementName, std::move(onComplete)));
}

void InterstitialController::Button_ShowInterstitialAdDirect(const std::string& placementName) {
    ShowInterstitialAdDirect(placementName, nullptr);
}

void InterstitialController::ArrowClicked() {
    ++clickCount;
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(ArrowClicksKey, clickCount);
    store.Save();
    // With 15 and 6 the presses that ask for an ad are 21, 27, 33 and so on; press 15 itself fails
    // the strict comparison. The count moves on even when no ad is ready, so a miss at 21 gets its
    // next chance at 27.
    if (clickCount > kArrowClicksBeforeFirstAd &&
        (clickCount - kArrowClicksBeforeFirstAd) % kArrowClicksBetweenAds == 0) {
        ShowInterstitialAd("CarSelection");
        platform::Log::Info("{} CarSelection TryShow", clickCount);
    }
}

bool InterstitialController::ClearPendingShow() {
    StopPendingShowWatchdog();
    pending.Clear();
    pendingDirectFlow = false;
    CloseAdBreakPopupIfAny();
    AppOpenReturnAdsManager::SetInternalAdFlow(false);
    // Reads and resets the mark in one step, so each direct show that set the game running freezes
    // it again only once.
    return std::exchange(directShowUnfroze, false);
}

// Ends a show that the service had accepted. The display event has already taken the callback, so
// passing true matters for a show that ends without one: its completion still runs, and a
// displayed show does not complete twice.
void InterstitialController::CompletePendingShow(bool invokeStartCallback) {
    if (ClearPendingShow()) {
        // Back to the crash screen's frozen state, whatever the game was doing before the ad.
        platform::Time::SetTimeScale(0.0f);
        platform::AudioListener::SetPaused(true);
    }
    if (invokeStartCallback) {
        InvokePendingUserCallback();
    } else {
        pendingUserCallback = nullptr;
    }
}

void InterstitialController::CancelPendingShowBeforeDisplay(bool invokeStartCallback) {
    // Nothing reached the screen, so the game is as the caller left it.
    ClearPendingShow();
    if (invokeStartCallback) {
        InvokePendingUserCallback();
    } else {
        pendingUserCallback = nullptr;
    }
    // Depends on the record being cleared above, since LoadInterstitial returns early while a show
    // is awaited. If the callback has already begun another show, that same check skips this load.
    LoadInterstitial();
}

void InterstitialController::StartPendingShowWatchdog() {
    StopPendingShowWatchdog();
    // The show may have ended already, through an event raised inside the service's show call;
    // then there is nothing left to watch.
    if (pending.awaiting()) pendingShowWatchdog = StartRoutine(PendingShowWatchdog());
}

void InterstitialController::StopPendingShowWatchdog() {
    if (IsRoutineRunning(pendingShowWatchdog)) StopRoutine(pendingShowWatchdog);
    pendingShowWatchdog = {};
}

platform::Routine InterstitialController::PendingShowWatchdog() {
    co_await pending.WaitForResult(displayCallbackTimeout, closeCallbackTimeout);
    // Dropped before CompletePendingShow, which stops the watchdog it finds in this handle: with
    // the handle still set, the routine would try to stop itself halfway through its clean-up.
    pendingShowWatchdog = {};
    if (!pending.awaiting()) co_return;
    // The service instance may have changed during the wait, so the binding is renewed to let the
    // recovery reach the live one.
    BindAds();
    // This clears only the pending record. CompletePendingShow still has to close the popup,
    // remove the internal-ad mark, restore the frozen state and run the callback.
    pending.RecoverTimedOut(ads.service());
    CompletePendingShow(true);
    LoadInterstitial();
}

void InterstitialController::InvokePendingUserCallback() {
    // Taken out first: the completion may start the next show, which sets a new callback.
    if (std::function<void()> callback = std::exchange(pendingUserCallback, nullptr)) callback();
}

void InterstitialController::OpenAdBreakPopup() {
    CloseAdBreakPopupIfAny();
    if (!adBreakPopupPrefab) return;
    platform::GameObject& popup = platform::Instantiate(*adBreakPopupPrefab);
    // The popup now survives a scene load, so OnDestroy has to close it explicitly.
    platform::DontDestroyOnLoad(popup);
    currentAdBreakPopup = popup;
    if (auto* adBreak = popup.GetComponent<AdBreakPopup>()) {
        // The popup is decoration: whatever goes wrong in it, the ad request goes on.
        try {
            adBreak->Show(nullptr);
        } catch (const std::exception& error) {
            platform::Log::Warning("The ad-break popup failed to show: {}", error.what());
        }
    }
}

void InterstitialController::CloseAdBreakPopupIfAny() {
    if (currentAdBreakPopup) platform::Destroy(*currentAdBreakPopup);
    currentAdBreakPopup = nullptr;
}

void InterstitialController::LoadInterstitial() {
    // No new ad is requested while a show is pending; the paths that end a show clear the record
    // first and then call this.
    if (pending.awaiting()) return;
    BindAds();
    if (ads.service()) ads.service()->LoadInterstitial();
}

void InterstitialController::BindAds() {
    // The handlers capture this component, so the subscriptions must not outlive it; OnDestroy
    // removes them.
    ads.Bind([this](const platform::AdInfo& info) { InterstitialOnAdShowSucceededEvent(info); },
             [this](const platform::AdInfo& info) { InterstitialOnAdClosedEvent(info); },
             [this](const platform::AdInfo& info, const platform::AdError& error) {
                 InterstitialOnAdShowFailedEvent(info, error);
             });
}

void InterstitialController::UnbindAds() {
    ads.Unbind();
}

void InterstitialController::InterstitialOnAdShowSucceededEvent(const platform::AdInfo& adInfo) {
    if (!pending.Owns(adInfo)) return;
    // Ends the watchdog's display wait, so the close limit starts to count from here.
    pending.MarkDisplayed();
    // The direct flow lets the frozen game run while its ad is on the screen, and only then: an ad
    // that never shows leaves the crashed race frozen.
    if (pendingDirectFlow && !std::exchange(directShowUnfroze, true)) {
        platform::Time::SetTimeScale(1.0f);
        platform::AudioListener::SetPaused(false);
    }
    CloseAdBreakPopupIfAny();
    InvokePendingUserCallback();
}

void InterstitialController::InterstitialOnAdShowFailedEvent(const platform::AdInfo& adInfo,
                                                             const platform::AdError& error) {
    static_cast<void>(error);
    if (!pending.Owns(adInfo)) return;
    CompletePendingShow(true);
    LoadInterstitial();
}

void InterstitialController::InterstitialOnAdClosedEvent(const platform::AdInfo& adInfo) {
    if (!pending.Owns(adInfo)) return;
    CompletePendingShow(true);
    LoadInterstitial();
}

}  // namespace game
