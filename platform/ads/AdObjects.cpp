#include "platform/ads/AdObjects.h"

#include "platform/ads/AdMediation.h"
#include "platform/engine/Engine.h"

#include <utility>

namespace platform {

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "UNKNOWN";
}

std::string ToString(const AdError& error) {
    return error.message + " (code " + std::to_string(error.code) + ")";
}

AdObject::AdObject(AdMediation& network, AdFormat format, std::string adUnitId)
    : network_(&network),
      mainThread_(network.mainThread()),
      format_(format),
      adUnitId_(std::move(adUnitId)) {}

AdObject::~AdObject() = default;

AdInfo AdObject::Info(std::string placement) const {
    AdInfo info;
    info.adUnitId = adUnitId_;
    info.format = std::string(ToString(format_));
    if (const auto* banner = dynamic_cast<const BannerAd*>(this);
        banner != nullptr && banner->configuration().size == BannerSize::MediumRectangle) {
        info.format = "MREC";
    }
    info.placement = std::move(placement);
    return info;
}

void AdObject::Load() {
    if (IsDestroyed() || network_ == nullptr) return;
    network_->OnLoad(*this);
}

void AdObject::Destroy() {
    if (destroyed_.exchange(true)) return;
    ready_ = false;
    OnDestroyed();
    if (network_ != nullptr) network_->OnDestroy(*this);
}

void AdObject::Deliver(std::function<void(AdObject&)> raise) {
    mainThread_->RunOrPost([weak = weak_from_this(), raise = std::move(raise)] {
        const std::shared_ptr<AdObject> self = weak.lock();
        if (self && !self->IsDestroyed()) raise(*self);
    });
}

void AdObject::ReportLoaded(const AdInfo& info) {
    Deliver([info](AdObject& ad) {
        ad.ready_ = true;
        ad.OnLoadedReported();
        ad.loaded.Raise(info);
    });
}

void AdObject::ReportLoadFailed(const AdError& error) {
    Deliver([error](AdObject& ad) {
        ad.ready_ = false;
        ad.loadFailed.Raise(error);
    });
}

void AdObject::ReportDisplayed(const AdInfo& info) {
    Deliver([info](AdObject& ad) {
        ad.OnDisplayedReported();
        ad.displayed.Raise(info);
    });
}

void AdObject::ReportDisplayFailed(const AdInfo& info, const AdError& error) {
    Deliver([info, error](AdObject& ad) {
        ad.OnDisplayFailedReported();
        ad.displayFailed.Raise(info, error);
    });
}

void AdObject::ReportClicked(const AdInfo& info) {
    Deliver([info](AdObject& ad) { ad.clicked.Raise(info); });
}

void AdObject::ReportImpression(const ImpressionData& impression) {
    if (!IsDestroyed()) impressionDataReady.Raise(impression);
}

void FullscreenAd::Show(const std::string& placement) {
    if (IsDestroyed() || network() == nullptr) return;
    showing_ = true;  // before the network, which may answer at once
    network()->OnShow(*this, placement);
    SetReady(false);  // a shown ad is used up
}

void FullscreenAd::ReportClosed(const AdInfo& info) {
    Deliver([info](AdObject& ad) {
        auto& shown = static_cast<FullscreenAd&>(ad);
        shown.EndShow();
        shown.closed.Raise(info);
    });
}

void FullscreenAd::OnDisplayedReported() {
    // Without a network the engine is going away too.
    if (!showing_ || onScreen_ || network() == nullptr) return;
    onScreen_ = true;
    Engine::Current().Cover();
}

void FullscreenAd::EndShow() {
    showing_ = false;
    if (std::exchange(onScreen_, false) && network() != nullptr) Engine::Current().Uncover();
}

void RewardedAd::ReportRewarded(const AdInfo& info, const AdReward& reward) {
    Deliver([info, reward](AdObject& ad) { static_cast<RewardedAd&>(ad).rewarded.Raise(info, reward); });
}

void BannerAd::Show() {
    if (IsDestroyed() || network() == nullptr) return;
    hidden_ = false;
    network()->OnShow(*this, {});
}

void BannerAd::OnLoadedReported() {
    if (configuration_.displayOnLoad) hidden_ = false;
}

void BannerAd::Hide() {
    if (IsDestroyed() || network() == nullptr) return;
    hidden_ = true;
    network()->OnHide(*this);
}

}  // namespace platform
