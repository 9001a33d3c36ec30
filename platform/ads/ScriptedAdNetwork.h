#pragma once

#include "platform/ads/AdMediation.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The ad SDK for tests: it answers nothing by itself. It records what the game asks (initialisations,
// privacy flags, the objects it creates and every load, show and hide), and the test delivers each report
// through the objects' and the network's Report methods, in any order, late, twice or never, from any
// thread. Reports from the main thread arrive at once, others in the next frame.
class ScriptedAdNetwork final : public AdMediation {
  public:
    explicit ScriptedAdNetwork(std::shared_ptr<MainThreadQueue> mainThread)
        : AdMediation(std::move(mainThread)) {}

    struct Calls {
        int loads = 0;
        std::vector<std::string> shows;  // the placements, banners' shows as ""
        int hides = 0;
    };

    const std::vector<std::string>& initializations() const { return initializations_; }
    // Every object the game created, kept after it was destroyed, in creation order per format.
    const std::vector<std::shared_ptr<InterstitialAd>>& interstitials() const { return interstitials_; }
    const std::vector<std::shared_ptr<RewardedAd>>& rewardeds() const { return rewardeds_; }
    const std::vector<std::shared_ptr<BannerAd>>& banners() const { return banners_; }
    // The object created last of each format, or null.
    InterstitialAd* interstitial() const {
        return interstitials_.empty() ? nullptr : interstitials_.back().get();
    }
    RewardedAd* rewarded() const { return rewardeds_.empty() ? nullptr : rewardeds_.back().get(); }
    BannerAd* banner() const { return banners_.empty() ? nullptr : banners_.back().get(); }
    const Calls& CallsOf(const AdObject& ad) const;

    void SetCapped(AdFormat format, std::string placement, bool capped = true);
    bool IsPlacementCapped(AdFormat format, std::string_view placement) const override;

  protected:
    void OnInitialize(const std::string& appKey) override { initializations_.push_back(appKey); }
    void OnLoad(AdObject& ad) override;
    void OnShow(AdObject& ad, const std::string& placement) override;
    void OnHide(BannerAd& banner) override;
    void OnCreate(const std::shared_ptr<AdObject>& ad) override;

  private:
    std::vector<std::string> initializations_;
    std::vector<std::shared_ptr<InterstitialAd>> interstitials_;
    std::vector<std::shared_ptr<RewardedAd>> rewardeds_;
    std::vector<std::shared_ptr<BannerAd>> banners_;
    std::map<const AdObject*, Calls> calls_;
    std::set<std::pair<AdFormat, std::string>, std::less<>> capped_;
};

}  // namespace platform
