/*
 * Turns a stored request into at most one attempt at the staged interstitial when the main menu
 * starts. ScheduleOnNextMainMenu writes the request, and Start either acts on it or just loads an
 * ad. An attempt uses up the request, then checks ad removal, start delay, cooldown and readiness
 * before it enters the inherited flow. The overrides here set and clear the internal-ad mark
 * around that flow and note the time for the cooldown.
 */
#include "ads/MainMenuReturnInterController.h"

#include "ads/AdvoraAdsService.h"
#include "ads/AppOpenReturnAdsManager.h"
#include "game/StoredValues.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"

namespace game {

namespace {

constexpr float kReturnAdSuppressionSeconds = 20.0f;

}  // namespace

void MainMenuReturnInterController::Awake() {
    appStartTime = platform::Time::UnscaledTime();
    BindAds();
}

void MainMenuReturnInterController::Start() {
    BindAds();
    if (StoredValues::Flag(PP_PendingKey, false)) {
        TryShowIfPending();
    } else {
        LoadInterstitial();
    }
}

void MainMenuReturnInterController::OnDestroy() {
    // A flow cut off with the scene never reaches its end: without this the return-from-background
    // ad would stay silent for good.
    if (FlowActive()) AppOpenReturnAdsManager::SetInternalAdFlow(false);
    SafeInterstitialFlow::OnDestroy();
}

void MainMenuReturnInterController::ScheduleOnNextMainMenu() {
    platform::PreferenceStore& store = platform::Preferences();
    // The request goes through stored preferences because this method is static: there need not be
    // a main-menu controller yet when it is called.
    store.SetInt(PP_PendingKey, 1);
    store.Save();
}

void MainMenuReturnInterController::TryShowIfPending() {
    platform::PreferenceStore& store = platform::Preferences();
    // Used up and saved before the checks, so an attempt that one of them turns away is not
    // repeated at the next menu.
    store.SetInt(PP_PendingKey, 0);
    store.Save();
    if (AdvoraAdsService::AdsRemoved()) return;
    const float now = platform::Time::UnscaledTime();
    if (now - appStartTime < firstShowDelayFromAppStart) return;
    // lastInterTime starts at -999, so at 10 s the difference is 1009 and the default cooldown of
    // 35 s lets the first show through.
    if (now - lastInterTime < interCooldown) return;
    BindAds();
    if (BoundAds() && BoundAds()->IsInterstitialReady()) {
        TrySafeShowFlow(interPlacement);
    } else {
        LoadInterstitial();
    }
}

bool MainMenuReturnInterController::EnterFlow() {
    AppOpenReturnAdsManager::SetInternalAdFlow(true);
    return true;
}

void MainMenuReturnInterController::OnShowRequested() {
    lastInterTime = platform::Time::UnscaledTime();
}

void MainMenuReturnInterController::OnShowAccepted() {
    if (AppOpenReturnAdsManager* returnAds = AppOpenReturnAdsManager::Instance())
        returnAds->SuppressBlackoutAndReturnAds(kReturnAdSuppressionSeconds);
}

void MainMenuReturnInterController::LeaveFlow() {
    AppOpenReturnAdsManager::SetInternalAdFlow(false);
    LoadInterstitial();
}

}  // namespace game
