/*
 * Runs one timed path from ArmAndRun to the next scene. RunFlow waits for the allowed moment and
 * then for a ready ad, requests it, and hands the rest to AdWatchdog and the ad events. The
 * outcomes meet in FinishAndLoadScene, whose finished flag lets the scene load be asked for once,
 * and the scene-loaded event then clears the loading screen and this object. The event handlers
 * act only while adShowInProgress is set, so that flag has to change before the request and before
 * recovery.
 */
#include "ads/AppStartInterstitial.h"

#include "ads/AdvoraAdsService.h"
#include "ads/InterstitialEvents.h"
#include "game/ISceneHandoff.h"
#include "game/Seam.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kMainMenuBuildIndex = 1;
// Floor for the display wait in AdWatchdog: a maxAdShowSeconds of 0 still gives the ad 1 second to
// appear.
constexpr double kShortestDisplayWait = 1.0;

double Now() {
    return platform::Time::RealtimeSinceStartupAsDouble();
}

platform::Ref<AppStartInterstitial>& Live() {
    return platform::EngineStatic<platform::Ref<AppStartInterstitial>>();
}

}  // namespace

AppStartInterstitial* AppStartInterstitial::Instance() {
    return Live().Get();
}

void AppStartInterstitial::Awake() {
    if (Instance() && Instance() != this) {
        platform::Destroy(gameObject());
        return;
    }
    Live() = this;
    platform::DontDestroyOnLoad(gameObject());
    BindAds();
    if (ads.service()) ads.service()->LoadInterstitial();
}

void AppStartInterstitial::OnDestroy() {
    platform::Scenes().sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    UnbindAds();
    if (Instance() == this) Live() = nullptr;
}

void AppStartInterstitial::ArmAndRun(float minDelay, float maxTotalWait) {
    if (finished) return;
    if (AdvoraAdsService::AdsRemoved()) {
        FinishAndLoadScene();
        return;
    }
    const double now = Now();
    // With calls (2, 8) at 10 and (0.5, 3) at 11, the moments stay at 12 and 18, since 11.5 and 14
    // are earlier. RunFlow reads both members on each frame of its first wait, so a later call
    // still counts then; the ready deadline is fixed once that wait ends.
    allowedAtTime = std::max(allowedAtTime, now + std::max(0.0f, minDelay));
    hardDeadline = std::max(hardDeadline, now + std::max(0.0f, maxTotalWait));
    if (!flowStarted) {
        flowStarted = true;
        runFlowCoroutine = StartRoutine(RunFlow());
    }
}

platform::Routine AppStartInterstitial::RunFlow() {
    if (!startedOnce) co_await platform::NextFrame{};
    BindAds();
    while (Now() < allowedAtTime) {
        // Reached when the delay exceeds the total wait: (5, 3) gives up after 3 seconds without
        // requesting an ad.
        if (Now() >= hardDeadline) {
            FinishAndLoadScene();
            co_return;
        }
        co_await platform::NextFrame{};
    }
    // With an allowed moment of 12 and 3 extra seconds this gives 15, or 14 if the hard deadline
    // is 14.
    const double readyDeadline = std::min(allowedAtTime + extraReadyDeadlineAfterAllowed, hardDeadline);
    while (Now() < readyDeadline && (!ads.service() || !ads.service()->IsInterstitialReady())) {
        BindAds();
        co_await platform::NextFrame{};
    }
    if (finished) co_return;
    // Set before the request, because an event that arrives inside the call would be dropped while
    // adShowInProgress is false.
    adDisplayStarted = false;
    adCallbackReceived = false;
    adShowInProgress = ads.service() != nullptr;
    if (ads.service() && ads.service()->ShowInterstitial(placementName)) {
        if (IsRoutineRunning(adWatchdogCoroutine)) StopRoutine(adWatchdogCoroutine);
        adWatchdogCoroutine = StartRoutine(AdWatchdog());
        co_return;
    }
    adShowInProgress = false;
    FinishAndLoadScene();
}

platform::Routine AppStartInterstitial::AdWatchdog() {
    const double displayDeadline = Now() + std::max<double>(maxAdShowSeconds, kShortestDisplayWait);
    while (!adCallbackReceived && !finished && !adDisplayStarted && Now() < displayDeadline) {
        co_await platform::NextFrame{};
    }
    if (adCallbackReceived || finished) co_return;
    if (adDisplayStarted) {
        // A displayed ad gets its own 120 seconds, counted from when the watchdog sees the display
        // and not from the request.
        const double displayedDeadline = Now() + DisplayedAdFailsafeSeconds;
        while (!adCallbackReceived && !finished && Now() < displayedDeadline) co_await platform::NextFrame{};
        if (adCallbackReceived || finished) co_return;
    }
    // Cleared first so that a close or failure reported during or after recovery is ignored.
    adShowInProgress = false;
    if (ads.service()) ads.service()->RecoverInterstitialAfterTimeout();
    FinishAndLoadScene();
}

void AppStartInterstitial::FinishAndLoadScene() {
    if (finished) return;
    finished = true;
    for (platform::RoutineHandle* routine : {&runFlowCoroutine, &adWatchdogCoroutine}) {
        if (IsRoutineRunning(*routine)) StopRoutine(*routine);
        *routine = {};
    }
    platform::SceneManager& scenes = platform::Scenes();
    scenes.sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    // Subscribed before the load is requested, so the event cannot be missed.
    sceneLoadedSubscription_ = scenes.sceneLoaded.Subscribe(
        [this](const platform::SceneInfo& scene) { OnSceneLoadedCleanupLoader(scene); });
    if (ISceneHandoff* handoff = FindSeam<ISceneHandoff>()) {
        handoff->LoadNextScene();
    } else {
        scenes.LoadSceneAsync(kMainMenuBuildIndex);
    }
}

void AppStartInterstitial::OnSceneLoadedCleanupLoader(const platform::SceneInfo& scene) {
    static_cast<void>(scene);
    if (platform::GameObject* loadingScreen = platform::GameObject::Find(kLoadingScreenName)) {
        platform::Destroy(*loadingScreen);
    }
    platform::Scenes().sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    platform::Destroy(gameObject());
}

void AppStartInterstitial::BindAds() {
    ads.Bind(
        [this](const platform::AdInfo& info) { OnDisplayed(info); },
        [this](const platform::AdInfo& info) { OnClosed(info); },
        [this](const platform::AdInfo& info, const platform::AdError& error) { OnShowFailed(info, error); });
}

void AppStartInterstitial::UnbindAds() {
    ads.Unbind();
}

void AppStartInterstitial::OnDisplayed(const platform::AdInfo& adInfo) {
    static_cast<void>(adInfo);
    if (adShowInProgress) adDisplayStarted = true;
}

void AppStartInterstitial::OnClosed(const platform::AdInfo& adInfo) {
    static_cast<void>(adInfo);
    if (!adShowInProgress) return;
    adCallbackReceived = true;
    adShowInProgress = false;
    platform::PreferenceStore& store = platform::Preferences();
    // AppOpenReturnAdsManager reads this same key and by default brings no return ad until it is
    // set. A failed show does not set it.
    store.SetInt(AppStartShownOnceKey, 1);
    store.Save();
    FinishAndLoadScene();
}

void AppStartInterstitial::OnShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error) {
    static_cast<void>(adInfo);
    static_cast<void>(error);
    if (!adShowInProgress) return;
    adCallbackReceived = true;
    adShowInProgress = false;
    FinishAndLoadScene();
}

}  // namespace game
