/*
 * Ties the top banner to the time this component is enabled and keeps one click subscription on
 * the current ad service. Enabling starts a routine that polls for the service, binds to it and
 * requests the banner. BindAds compares the held service with the live one, so it can run before
 * each use and resubscribes only after a change. Disabling stops the routine, hides the banner and
 * drops the subscription, in that order.
 */
#include "ads/BannerController.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "ads/QX_INIT.h"
#include "platform/engine/World.h"

namespace game {

namespace {

constexpr float kClickSuppressionSeconds = 10.0f;

}  // namespace

void BannerController::OnEnable() {
    bindRoutine = StartRoutine(BindAndLoadWhenAvailable());
}

platform::Routine BannerController::BindAndLoadWhenAvailable() {
    while (isActiveAndEnabled() && AdvoraAdsService::Instance() == nullptr) co_await platform::NextFrame{};
    // The handle is dropped while the routine is finishing, so a later OnDisable does not try to
    // stop a routine that is already over.
    bindRoutine = {};
    BindAds();
    if (!AdvoraAdsService::AdsRemoved() && ads) ads->LoadAndShowTopBanner();
}

void BannerController::OnDisable() {
    if (bindRoutine) {
        StopRoutine(bindRoutine);
        bindRoutine = {};
    }
    // Has to come before UnbindAds, which sets ads to null and would leave nothing to hide the
    // banner through.
    if (ads) ads->HideBanner();
    UnbindAds();
}

void BannerController::OnDestroy() {
    DestroyBanner();
}

void BannerController::DestroyBanner() {
    // Asks the live instance and not ads, because OnDisable has already set ads to null when
    // OnDestroy follows it.
    if (AdvoraAdsService* service = AdvoraAdsService::Instance()) service->DestroyBanner();
}

void BannerController::LoadBanner() {
    BindAds();
    if (ads) ads->LoadAndShowTopBanner();
}

void BannerController::ShowBanner() {
    BindAds();
    if (ads) ads->ShowBanner();
}

void BannerController::BindAds() {
    AdvoraAdsService* current = AdvoraAdsService::Instance();
    if (ads.Get() == current) return;
    UnbindAds();
    ads = current;
    if (current) {
        bannerClicked =
            current->BannerClicked.Subscribe([this](const platform::AdInfo& info) { OnBannerClicked(info); });
    }
}

void BannerController::UnbindAds() {
    if (ads) ads->BannerClicked.Unsubscribe(bannerClicked);
    bannerClicked = 0;
    ads = nullptr;
}

void BannerController::OnBannerClicked(const platform::AdInfo& adInfo) {
    static_cast<void>(adInfo);
    if (AppOpenReturnAdsManager* returnAds = AppOpenReturnAdsManager::Instance())
        returnAds->SuppressBlackoutAndReturnAds(kClickSuppressionSeconds);
}

}  // namespace game
