#pragma once

#include "platform/ads/AdRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <functional>

namespace game {

class AdvoraAdsService;

// A placement flow's subscription to the interstitial events of the live ad service: Bind moves the
// handlers over whenever the service instance changed (or came or went), Unbind removes them. A
// copied flow starts unbound.
class InterstitialEvents {
  public:
    using OnAd = std::function<void(const platform::AdInfo&)>;
    using OnFailure = std::function<void(const platform::AdInfo&, const platform::AdError&)>;

    InterstitialEvents() = default;
    InterstitialEvents(const InterstitialEvents&) {}
    InterstitialEvents& operator=(const InterstitialEvents&) = delete;
    ~InterstitialEvents() { Unbind(); }

    // The bound service, or null. An empty handler is not subscribed.
    AdvoraAdsService* Bind(const OnAd& displayed, const OnAd& closed, const OnFailure& displayFailed);
    void Unbind();
    AdvoraAdsService* service() const;

  private:
    platform::Ref<AdvoraAdsService> ads_;
    platform::SubscriptionId displayed_ = 0;
    platform::SubscriptionId closed_ = 0;
    platform::SubscriptionId displayFailed_ = 0;
};

}  // namespace game
