/*
 * Creates one SDK banner at start, logs its events, and destroys it once ads are removed or the
 * component goes. The only state that changes is bannerAd: it stays empty when ads were already
 * removed at start, and is empty again after destruction. Update and OnDestroy share
 * DestroyBannerAd, which does nothing without a banner, so either may come first.
 */
#include "ads/MRECAdvoraBanner.h"

#include "ads/AdvoraAdsService.h"
#include "platform/ads/AdMediation.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

void MRECAdvoraBanner::Start() {
    if (AdvoraAdsService::AdsRemoved()) return;
    platform::BannerConfiguration configuration;
    configuration.size = platform::BannerSize::MediumRectangle;
    configuration.position = platform::BannerPosition::ScreenPoint;
    configuration.screenPoint = screenPosition;
    // The banner appears by itself once loaded, which is why no separate show call follows.
    configuration.displayOnLoad = true;
    configuration.respectSafeArea = true;
    bannerAd = platform::AdSdk().CreateBanner(adUnitId, configuration);
    // The banner dies with this component, so its handlers never outlive it.
    bannerAd->loaded.Subscribe([](const AdInfo&) { platform::Log::Info("✅ Banner loaded"); });
    bannerAd->loadFailed.Subscribe(
        [](const AdError& error) { platform::Log::Error("❌ Banner failed: {}", platform::ToString(error)); });
    bannerAd->displayed.Subscribe([](const AdInfo&) { platform::Log::Info("👀 Banner displayed"); });
    bannerAd->clicked.Subscribe([](const AdInfo&) { platform::Log::Info("📲 Banner clicked"); });
    // Comes after the subscriptions, so no event of this load can arrive before its handler is in
    // place.
    bannerAd->Load();
}

void MRECAdvoraBanner::Update() {
    // The banner is tested first, so the removal flag is no longer read once the banner is gone.
    if (bannerAd && AdvoraAdsService::AdsRemoved()) DestroyBannerAd();
}

void MRECAdvoraBanner::OnDestroy() {
    DestroyBannerAd();
}

void MRECAdvoraBanner::DestroyBannerAd() {
    if (!bannerAd) return;
    bannerAd->Destroy();
    // Emptying the pointer makes later calls return early, so Destroy is called once for each
    // banner.
    bannerAd.reset();
}

}  // namespace game
