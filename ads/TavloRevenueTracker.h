#pragma once

#include "ads/AdvoraAdsService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

// Reports every paid impression to analytics as one ad event. Kept across scene loads, once per
// process; it binds to the ad service at its start (or in the first frame in which the service
// exists) and stays bound to that service until it is destroyed.
class TavloRevenueTracker : public platform::Behaviour {
  public:
    TavloRevenueTracker() = default;
    // A copy is not bound: the binding belongs to the original.
    TavloRevenueTracker(const TavloRevenueTracker& other) : platform::Behaviour(other) {}

    static TavloRevenueTracker* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool BindAds();
    platform::Routine WaitForAds();
    void UnbindAds();
    void OnImpressionDataReady(const ImpressionData& impressionData);

    platform::Ref<AdvoraAdsService> ads;
    platform::SubscriptionId subscription_ = 0;
};

}  // namespace game
