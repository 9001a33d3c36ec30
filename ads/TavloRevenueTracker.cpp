/*
 * Turns the ad service's impression data into analytics ad events. Awake decides which instance
 * survives, and Start binds to the service or leaves a routine trying once a frame. After that the
 * service's callback drives OnImpressionDataReady until OnDestroy unsubscribes. ads and
 * subscription_ belong together: the id means something only for the service held in ads, so both
 * are set and reset as a pair.
 */
#include "ads/TavloRevenueTracker.h"

#include "ads/QX_INIT.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/World.h"

#include <cmath>

namespace game {

namespace {

platform::Ref<TavloRevenueTracker>& InstanceSlot() {
    return platform::EngineStatic<platform::Ref<TavloRevenueTracker>>();
}

// Lower case by fixed ASCII rules, whatever the device's culture.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

platform::AnalyticsAdType AdTypeOf(const std::optional<std::string>& adFormat) {
    const std::string format = adFormat ? AsciiLower(*adFormat) : "unknown";
    // Reward is looked for first, so a format such as "REWARDED_INTERSTITIAL" counts as rewarded
    // video. Anything unmatched, a missing format included, falls through to interstitial.
    if (format.find("reward") != std::string::npos) return platform::AnalyticsAdType::RewardedVideo;
    if (format.find("banner") != std::string::npos) return platform::AnalyticsAdType::Banner;
    return platform::AnalyticsAdType::Interstitial;
}

}  // namespace

TavloRevenueTracker* TavloRevenueTracker::instance() {
    return InstanceSlot().Get();
}

void TavloRevenueTracker::Awake() {
    TavloRevenueTracker* current = instance();
    if (current != nullptr && current != this) {
        // A second tracker removes itself and leaves the slot alone, so impressions are not
        // reported twice.
        platform::Destroy(gameObject());
        return;
    }
    InstanceSlot() = this;
    platform::DontDestroyOnLoad(gameObject());
}

void TavloRevenueTracker::Start() {
    if (!BindAds()) StartRoutine(WaitForAds());
}

void TavloRevenueTracker::OnDestroy() {
    UnbindAds();
    // Only the registered instance empties the slot; a duplicate being destroyed must not
    // unregister the survivor.
    if (instance() == this) InstanceSlot() = nullptr;
}

bool TavloRevenueTracker::BindAds() {
    AdvoraAdsService* current = AdvoraAdsService::Instance();
    // Already bound to this service, so no second subscription is made. The test of ads matters:
    // without it, an empty ads and an absent service would compare equal and pass for bound.
    if (ads && ads.Get() == current) return true;
    UnbindAds();
    if (current == nullptr) return false;
    ads = current;
    subscription_ = current->ImpressionDataReady.Subscribe(
        [this](const ImpressionData& impression) { OnImpressionDataReady(impression); });
    return true;
}

platform::Routine TavloRevenueTracker::WaitForAds() {
    while (!BindAds()) co_await platform::NextFrame{};
}

void TavloRevenueTracker::UnbindAds() {
    if (AdvoraAdsService* bound = ads.Get()) bound->ImpressionDataReady.Unsubscribe(subscription_);
    ads = nullptr;
    subscription_ = 0;
}

void TavloRevenueTracker::OnImpressionDataReady(const ImpressionData& impressionData) {
    // Not greater than 0 also drops a revenue that is not a number.
    if (!impressionData.revenue || !(*impressionData.revenue > 0.0)) return;
    const double revenue = *impressionData.revenue;
    auto orUnknown = [](const std::optional<std::string>& text) { return text.value_or("unknown"); };

    platform::AnalyticsAdEvent event;
    event.action = platform::AnalyticsAdAction::Show;
    event.type = AdTypeOf(impressionData.adFormat);
    event.sdkName = orUnknown(impressionData.adNetwork);
    event.placement = impressionData.placement.value_or("default");
    event.customFields = {
        {"revenue", revenue},
        {"currency", std::string("USD")},
        {"precision", orUnknown(impressionData.precision)},
        {"ad_unit_id", orUnknown(impressionData.adUnitId)},
        {"ad_unit_name", orUnknown(impressionData.adUnitName)},
    };
    event.mergeFields = false;
    platform::AnalyticsSdk().RecordAdEvent(event);
}

}  // namespace game
