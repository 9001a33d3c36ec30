/*
 * Keeps the record a test reads back: the mediation hooks note what is asked of an ad object,
 * keyed by its address. OnCreate also stores a shared pointer to the object, which keeps it alive
 * so that no later object can take over its address and its counts.
 */
#include "platform/ads/ScriptedAdNetwork.h"

namespace platform {

const ScriptedAdNetwork::Calls& ScriptedAdNetwork::CallsOf(const AdObject& ad) const {
    // Shared empty record for an object without an entry, so the returned reference stays valid
    // after the call.
    static const Calls none;
    const auto found = calls_.find(&ad);
    return found == calls_.end() ? none : found->second;
}

void ScriptedAdNetwork::SetCapped(AdFormat format, std::string placement, bool capped) {
    // Capping a placement twice or uncapping an unknown one changes nothing.
    if (capped) {
        capped_.emplace(format, std::move(placement));
    } else {
        capped_.erase({format, placement});
    }
}

bool ScriptedAdNetwork::IsPlacementCapped(AdFormat format, std::string_view placement) const {
    return capped_.contains(std::pair{format, std::string(placement)});
}

void ScriptedAdNetwork::OnCreate(const std::shared_ptr<AdObject>& ad) {
    calls_[ad.get()];
    if (auto interstitial = std::dynamic_pointer_cast<InterstitialAd>(ad)) {
        interstitials_.push_back(std::move(interstitial));
    } else if (auto rewarded = std::dynamic_pointer_cast<RewardedAd>(ad)) {
        rewardeds_.push_back(std::move(rewarded));
    } else if (auto banner = std::dynamic_pointer_cast<BannerAd>(ad)) {
        banners_.push_back(std::move(banner));
    }
}

void ScriptedAdNetwork::OnLoad(AdObject& ad) {
    ++calls_[&ad].loads;
}

void ScriptedAdNetwork::OnShow(AdObject& ad, const std::string& placement) {
    calls_[&ad].shows.push_back(placement);
}

void ScriptedAdNetwork::OnHide(BannerAd& banner) {
    ++calls_[&banner].hides;
}

}  // namespace platform
