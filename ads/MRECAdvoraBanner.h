#pragma once

#include "platform/ads/AdObjects.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>

namespace game {

// One medium-rectangle banner at a fixed screen point, straight through the ad SDK (outside the ad
// service), from its start to its destruction. It loads once and never retries. With "RemoveAds" set it
// shows nothing, and when the flag is set during the run the banner goes in the next frame.
class MRECAdvoraBanner : public platform::Behaviour {
  public:
    MRECAdvoraBanner() = default;
    // A copy owns no banner: it makes its own when it starts.
    MRECAdvoraBanner(const MRECAdvoraBanner& other)
        : platform::Behaviour(other), adUnitId(other.adUnitId), screenPosition(other.screenPosition) {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string adUnitId = "your_mrec_ad_unit_id";
    platform::Vec2 screenPosition{50.0f, 100.0f};

  private:
    void DestroyBannerAd();

    std::shared_ptr<platform::BannerAd> bannerAd;
};

}  // namespace game
