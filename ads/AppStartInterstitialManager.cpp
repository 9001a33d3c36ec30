/*
 * Offers a ready interstitial on request and again on later returns to the game. TryShowRoutine
 * waits for the ad, and Show is the one place that requests it; isAdShowing blocks a second
 * request until OnAdEnded or a refusal clears it. Both of these also ask for the next ad to be
 * loaded.
 */
#include "ads/AppStartInterstitialManager.h"

#include "ads/AdvoraAdsService.h"
#include "game/StoredValues.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"

namespace game {

namespace {

platform::Ref<AppStartInterstitialManager>& Live() {
    return platform::EngineStatic<platform::Ref<AppStartInterstitialManager>>();
}

}  // namespace

AppStartInterstitialManager* AppStartInterstitialManager::Instance() {
    return Live().Get();
}

void AppStartInterstitialManager::Awake() {
    if (Instance() && Instance() != this) {
        platform::Destroy(gameObject());
        return;
    }
    Live() = this;
    platform::DontDestroyOnLoad(gameObject());
}

void AppStartInterstitialManager::Start() {
    if (Instance() != this) return;
    BindAds();
    if (AdvoraAdsService* service = ads.service()) service->LoadInterstitial();
}

void AppStartInterstitialManager::OnDestroy() {
    ads.Unbind();
    if (Instance() == this) Live() = nullptr;
}

void AppStartInterstitialManager::TryShowAppStartInterstitial() {
    StartRoutine(TryShowRoutine());
}

platform::Routine AppStartInterstitialManager::TryShowRoutine() {
    double waited = 0.0;
    while ((!ads.service() || !ads.service()->IsInterstitialReady()) && waited < kReadyWaitSeconds) {
        BindAds();
        co_await platform::NextFrame{};
        // Adds up frame times instead of reading the real-time clock, so this limit follows game
        // time.
        waited += platform::Time::DeltaTime();
    }
    if (ads.service() && ads.service()->IsInterstitialReady()) {
        Show();
        // OnApplicationPause does nothing before this is set.
        hasShownOnce = true;
    }
}

void AppStartInterstitialManager::Show() {
    if (AdvoraAdsService::AdsRemoved() || isAdShowing) return;
    BindAds();
    AdvoraAdsService* service = ads.service();
    if (!service) return;
    if (!service->IsInterstitialReady()) {
        service->LoadInterstitial();
        return;
    }
    // Recorded before the request, since OnAdEnded ignores events while isAdShowing is false; a
    // refused request undoes both marks.
    pendingPlacement = AppStartPlacement;
    isAdShowing = true;
    if (!service->ShowInterstitial(AppStartPlacement)) {
        pendingPlacement.clear();
        isAdShowing = false;
        service->LoadInterstitial();
    }
}

void AppStartInterstitialManager::OnApplicationPause(bool paused) {
    if (paused || Instance() != this || !hasShownOnce || isAdShowing) return;
    BindAds();
    AdvoraAdsService* service = ads.service();
    if (!service || !service->IsInterstitialReady()) return;
    platform::PreferenceStore& store = platform::Preferences();
    // Tested only once an ad is ready, so the mark survives returns that could not have shown one
    // and is used up by the first that could.
    if (StoredValues::Flag("SuppressAppResumeAd", false)) {
        store.SetInt("SuppressAppResumeAd", 0);
        return;
    }
    Show();
}

void AppStartInterstitialManager::BindAds() {
    ads.Bind(
        nullptr, [this](const platform::AdInfo& info) { OnAdEnded(info); },
        [this](const platform::AdInfo& info, const platform::AdError&) { OnAdEnded(info); });
}

void AppStartInterstitialManager::OnAdEnded(const platform::AdInfo& adInfo) {
    if (!isAdShowing) return;
    // With "AppStart" pending, an event for "AppStart" or one with no placement ends the ad, and
    // an event naming another placement is ignored.
    if (!pendingPlacement.empty() && !adInfo.placement.empty() && adInfo.placement != pendingPlacement)
        return;
    pendingPlacement.clear();
    isAdShowing = false;
    if (AdvoraAdsService* service = ads.service()) service->LoadInterstitial();
}

}  // namespace game
