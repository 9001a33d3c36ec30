#pragma once

#include "ads/AdvoraAdsService.h"

#include <string>

namespace game {

// The ad service as scenes place it: the application key and the three ad-unit identifiers are its
// settings, which the scene fills from the ad configuration asset.
class QX_INIT final : public AdvoraAdsService {
  public:
    std::string QX_KEY;
    std::string INTERSTITIAL_AD_UNIT_ID;
    std::string REWARDED_AD_UNIT_ID;
    std::string BANNER_AD_UNIT_ID;

  protected:
    std::string AppKey() const override { return QX_KEY; }
    std::string InterstitialAdUnitId() const override { return INTERSTITIAL_AD_UNIT_ID; }
    std::string RewardedAdUnitId() const override { return REWARDED_AD_UNIT_ID; }
    std::string BannerAdUnitId() const override { return BANNER_AD_UNIT_ID; }
};

}  // namespace game
