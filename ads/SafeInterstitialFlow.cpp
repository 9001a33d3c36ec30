/*
 * Steps through the staged interstitial as one coroutine, SafeShowFlow, which awaits smaller ones
 * for the fades, the camera swing and the ad. The ad callbacks do not resume it themselves: they
 * update `awaited`, and ShowAndWait waits on that. The menu group, the screen fade and the camera
 * can vanish during a wait, so they are tested or looked up again after one. The fades and the
 * swing count unscaled or real time and so move on in a frozen game.
 */
#include "ads/SafeInterstitialFlow.h"

#include "ads/AdvoraAdsService.h"
#include "ads/QX_INIT.h"
#include "game/Seam.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

namespace {

// A screen fade that never reports its end is waited for this long past its duration.
constexpr double kScreenFadeGraceSeconds = 1.0;

}  // namespace

void SafeInterstitialFlow::OnDestroy() {
    // The flow ends with its scene; the show it waits for must not hold the service for good.
    awaited.RecoverCutOff(BoundAds());
    // Comes last because the recovery above still needs the bound service.
    UnbindAds();
}

void SafeInterstitialFlow::TrySafeShowFlow(const std::string& placementName) {
    if (safeFlowActive) return;
    // Asked only when no flow runs, so a variant sets its own marks once per flow.
    if (!EnterFlow()) return;
    // Raised before the routine starts, so a second call during the settle delay is already turned
    // away.
    safeFlowActive = true;
    StartRoutine(SafeShowFlow(placementName));
}

platform::Routine SafeInterstitialFlow::SafeShowFlow(std::string placementName) {
    co_await platform::WaitForSeconds{settleDelay};
    const platform::Ref<platform::CanvasGroup> menu = MenuUI();
    if (menu) co_await FadeCanvasGroup(menu, 1.0f, 0.0f, uiFadeDuration);
    if (screenFade) {
        co_await FadeScreen(true);
    } else if (WaitWithoutScreenFade() > 0.0f) {
        co_await platform::WaitForSeconds{WaitWithoutScreenFade()};
    }

    orbitSaved = false;
    if (IShowroomOrbit* orbit = Orbit()) {
        const ShowroomOrbit saved = orbit->Orbit();
        _origOrbitX = saved.yaw;
        _origAuto = saved.autoOrbit;
        orbitSaved = true;
        // Automatic orbiting would fight the swing. AnimateOrbitX hands on the flag it finds, so
        // it stays off until the saved value is put back at the end.
        orbit->SetOrbit({saved.yaw, false});
        if (useAbsoluteOrbitX) {
            co_await AnimateOrbitX(orbitXStart, orbitXEnd, camShowcaseDuration);
        } else {
            co_await AnimateOrbitX(_origOrbitX, _origOrbitX + orbitXDelta, camShowcaseDuration);
        }
    }

    co_await platform::WaitForSeconds{platform::Random::Range(preAdDelayRange.x, preAdDelayRange.y)};
    co_await ShowAndWait(placementName);
    co_await platform::WaitForSeconds{postAdDelay};

    if (screenFade) co_await FadeScreen(false);
    if (orbitSaved) {
        // Swings back from the yaw the camera has now, so there is no jump if it moved during the
        // ad. The camera is looked up again afterwards, as it may be gone by the end of the swing.
        if (IShowroomOrbit* orbit = Orbit())
            co_await AnimateOrbitX(orbit->Orbit().yaw, _origOrbitX, camReturnDuration);
        if (IShowroomOrbit* orbit = Orbit()) orbit->SetOrbit({orbit->Orbit().yaw, _origAuto});
        orbitSaved = false;
    }
    if (menu) co_await FadeCanvasGroup(menu, 0.0f, 1.0f, uiFadeDuration);
    // Runs while FlowActive() is still true, so a hook that tries to start another flow is
    // refused.
    LeaveFlow();
    safeFlowActive = false;
}

platform::Routine SafeInterstitialFlow::ShowAndWait(std::string placementName) {
    OnShowRequested();
    BindAds();
    // Begun before the request, so that a callback arriving within ShowInterstitial already finds
    // its ad awaited.
    awaited.Begin(placementName);
    if (BoundAds() && BoundAds()->ShowInterstitial(placementName)) {
        OnShowAccepted();
        co_await awaited.WaitForResult(displayCallbackTimeout, closeCallbackTimeout);
        RecoverTimedOutInterstitial();
    } else {
        // The service is missing or refused, so no callback will end the wait. It is dropped here
        // and an ad is requested for the next time.
        awaited.Clear();
        LoadInterstitial();
    }
}

platform::Routine SafeInterstitialFlow::FadeScreen(bool down) {
    // Shared with the callback, which may come after this flow is gone.
    const auto arrived = std::make_shared<bool>(false);
    auto onArrival = [arrived] { *arrived = true; };
    // A fade of 0.5 seconds is given up 1.5 seconds from now; a negative duration counts as zero.
    const double deadline = platform::Time::RealtimeSinceStartupAsDouble() +
                            std::max(0.0, static_cast<double>(screenFade->duration())) +
                            kScreenFadeGraceSeconds;
    if (down) {
        screenFade->FadeDown(false, onArrival);
    } else {
        screenFade->FadeUp(false, onArrival);
    }
    while (!*arrived && screenFade && platform::Time::RealtimeSinceStartupAsDouble() < deadline)
        co_await platform::NextFrame{};
}

platform::Routine SafeInterstitialFlow::AnimateOrbitX(float from, float to, float duration) {
    const auto setYaw = [this](float yaw) {
        if (IShowroomOrbit* orbit = Orbit()) orbit->SetOrbit({yaw, orbit->Orbit().autoOrbit});
    };
    // With no time to swing, the yaw goes straight to its end without first being set to `from`.
    if (duration <= 0.0f) {
        setYaw(to);
        co_return;
    }
    setYaw(from);
    float elapsed = 0.0f;
    while (elapsed < duration && Orbit()) {
        elapsed += platform::Time::UnscaledDeltaTime();
        const float a = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Eases in and out. From 0 to 45 degrees, a quarter of the time gives 0.15625 of the way,
        // about 7 degrees, and half the time gives 22.5.
        setYaw(from + (to - from) * (3.0f * a * a - 2.0f * a * a * a));
        co_await platform::NextFrame{};
    }
    setYaw(to);
}

platform::Routine SafeInterstitialFlow::FadeCanvasGroup(platform::Ref<platform::CanvasGroup> group,
                                                        float from, float to, float duration) {
    // The caller has tested the group, so it is used at once; after each frame's wait it is tested
    // anew.
    group->SetAlpha(from);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    float elapsed = 0.0f;
    while (elapsed < duration && group) {
        elapsed += platform::Time::UnscaledDeltaTime();
        group->SetAlpha(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await platform::NextFrame{};
    }
    if (!group) co_return;
    group->SetAlpha(to);
    // Input comes back only after a fade to full alpha, so a menu faded out takes no presses.
    if (std::abs(to - 1.0f) < 1e-4f) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

IShowroomOrbit* SafeInterstitialFlow::Orbit() const {
    return SeamOf<IShowroomOrbit>(showroomCamera);
}

void SafeInterstitialFlow::RecoverTimedOutInterstitial() {
    if (!awaited.awaiting()) return;
    BindAds();
    awaited.RecoverTimedOut(BoundAds());
}

void SafeInterstitialFlow::LoadInterstitial() {
    BindAds();
    if (BoundAds()) BoundAds()->LoadInterstitial();
}

void SafeInterstitialFlow::BindAds() {
    ads.Bind([this](const platform::AdInfo& info) { OnAdDisplayed(info); },
             [this](const platform::AdInfo& info) { OnAdClosed(info); },
             [this](const platform::AdInfo& info, const platform::AdError& error) {
                 OnAdShowFailed(info, error);
             });
}

void SafeInterstitialFlow::UnbindAds() {
    ads.Unbind();
}

void SafeInterstitialFlow::OnAdDisplayed(const platform::AdInfo& adInfo) {
    // The service reports other placements' ads here too; only the awaited one may change the
    // wait.
    if (awaited.Owns(adInfo)) awaited.MarkDisplayed();
}

void SafeInterstitialFlow::OnAdClosed(const platform::AdInfo& adInfo) {
    if (awaited.Owns(adInfo)) awaited.Clear();
}

void SafeInterstitialFlow::OnAdShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error) {
    static_cast<void>(error);
    // A failed show ends the wait just as a close does; the reason makes no difference to the
    // flow.
    if (awaited.Owns(adInfo)) awaited.Clear();
}

}  // namespace game
