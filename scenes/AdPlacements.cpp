/*
 * Creates the objects that carry the ad, reward and analytics components, for scene builders to
 * call while a scene is put together. InstallSandboxSdks sets up the SDKs on the engine, and the
 * Add functions each put one component on a new, named object. Ad unit names come from the ad
 * configuration asset and are copied into the components' public fields.
 */
#include "scenes/AdPlacements.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "ads/BannerController.h"
#include "ads/InterstitialController.h"
#include "ads/MRECAdvoraBanner.h"
#include "ads/QX_INIT.h"
#include "ads/TavloRevenueTracker.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "rewards/AdManager.h"
#include "rewards/EventsScript.h"
#include "rewards/RewardManager.h"

namespace scenes {

void InstallSandboxSdks(platform::Engine& engine, const std::filesystem::path& dataFolder) {
    // Reads the assets of the engine passed in, while the Add functions below go through
    // platform::Assets().
    platform::InstallAdSdk<platform::SandboxAdNetwork>(platform::AdSettings::Load(engine.Assets()));
    platform::InstallAnalytics({dataFolder / "analytics.jsonl", {}});
}

void AddAdServices() {
    const platform::AdSettings settings = platform::AdSettings::Load(platform::Assets());
    // The return-ad manager wakes first, so that the service's start finds it and holds it off.
    platform::GameObject::Create("AppOpenReturnAdsManager").AddComponent<game::AppOpenReturnAdsManager>();
    // The key and units are written after AddComponent has returned, so code that runs inside that
    // call cannot see them yet.
    game::QX_INIT& service = platform::GameObject::Create("AdvoraAdsService").AddComponent<game::QX_INIT>();
    service.QX_KEY = settings.appKey;
    service.INTERSTITIAL_AD_UNIT_ID = settings.interstitialAdUnitId;
    service.REWARDED_AD_UNIT_ID = settings.rewardedAdUnitId;
    service.BANNER_AD_UNIT_ID = settings.bannerAdUnitId;
    platform::GameObject::Create("TavloRevenueTracker").AddComponent<game::TavloRevenueTracker>();
}

// Creates new objects at each call without looking for existing ones; the two managers deal with
// duplicates themselves.
void AddRewardedDispatch() {
    platform::GameObject::Create("AdManager").AddComponent<game::AdManager>();
    platform::GameObject::Create("RewardManager").AddComponent<game::RewardManager>();
    platform::GameObject::Create("EventsScript").AddComponent<game::EventsScript>();
}

void AddInterstitialController() {
    platform::GameObject::Create("InterstitialController").AddComponent<game::InterstitialController>();
}

void AddTopBanner() {
    platform::GameObject::Create("BannerController").AddComponent<game::BannerController>();
}

void AddMediumRectangleBanner(platform::Vec2 screenPosition) {
    game::MRECAdvoraBanner& banner =
        platform::GameObject::Create("MRECAdvoraBanner").AddComponent<game::MRECAdvoraBanner>();
    // Loads the settings itself, so it does not depend on AddAdServices having run before it.
    banner.adUnitId = platform::AdSettings::Load(platform::Assets()).mrecAdUnitId;
    banner.screenPosition = screenPosition;
}

}  // namespace scenes
