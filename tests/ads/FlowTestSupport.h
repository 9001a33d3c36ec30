#pragma once

#include "ads/AdvoraAdsService.h"

#include "AdsTestSupport.h"

#include <string>
#include <vector>

namespace game::testing {

// The placement flows over a started ad service. The scripted SDK answers nothing by itself: each
// test reports what it needs.
class AdFlowTest : public AdsTest {
  protected:
    AdFlowTest() : service(&ReadyService()) {}

    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    platform::InterstitialAd& Interstitial() { return *network.interstitial(); }
    // The SDK reports the requested interstitial loaded.
    void LoadAd() { Interstitial().ReportLoaded(Interstitial().Info()); }
    const std::vector<std::string>& Shows() { return network.CallsOf(Interstitial()).shows; }
    // Shows asked of every interstitial object, including those replaced after a time-out.
    std::size_t AllShows() const {
        std::size_t shows = 0;
        for (const auto& ad : network.interstitials()) shows += network.CallsOf(*ad).shows.size();
        return shows;
    }
    void Displayed(const std::string& placement) {
        Interstitial().ReportDisplayed(Interstitial().Info(placement));
    }
    void Closed(const std::string& placement) { Interstitial().ReportClosed(Interstitial().Info(placement)); }
    void Failed(const std::string& placement) {
        Interstitial().ReportDisplayFailed(Interstitial().Info(placement), {3, "no fill"});
    }
    int Stored(const char* key, int fallback = 0) { return platform::Preferences().GetInt(key, fallback); }
    void Store(const std::string& key, int value) { platform::Preferences().SetInt(key, value); }

    AdvoraAdsService* service;
};

}  // namespace game::testing
