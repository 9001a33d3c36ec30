/*
 * Carries calls from the game down to the ad network and the network's reports back up as events.
 * Load, Show, Hide and Destroy go straight to the network; reports other than impressions pass
 * through Deliver, which raises their events on the main thread. A full-screen ad also tracks
 * whether it covers the game: that state moves as soon as a report comes in, so the pause does not
 * wait for the queue.
 */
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
    // A medium rectangle shares the banner's AdFormat value, so only its configuration tells it
    // apart.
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
    // The exchange lets one call through. With the flag up first, reports still queued are dropped
    // when they run.
    if (destroyed_.exchange(true)) return;
    ready_ = false;
    OnDestroyed();
    if (network_ != nullptr) network_->OnDestroy(*this);
}

void AdObject::Deliver(std::function<void(AdObject&)> raise) {
    // The weak pointer keeps a queued report from prolonging the ad's life. An ad not owned by a
    // shared_ptr would have nothing to lock, and its events would be lost.
    mainThread_->RunOrPost([weak = weak_from_this(), raise = std::move(raise)] {
        const std::shared_ptr<AdObject> self = weak.lock();
        if (self && !self->IsDestroyed()) raise(*self);
    });
}

void AdObject::ReportLoaded(const AdInfo& info) {
    Deliver([info](AdObject& ad) {
        // Set before the event, so that a handler finds the ad ready and can show it at once.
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
    if (!IsDestroyed()) OnDisplayReport();
    Deliver([info](AdObject& ad) { ad.displayed.Raise(info); });
}

void AdObject::ReportDisplayFailed(const AdInfo& info, const AdError& error) {
    // Needs no destroyed check, since ending a show that has already ended does nothing.
    OnDisplayFailedReport();
    Deliver([info, error](AdObject& ad) { ad.displayFailed.Raise(info, error); });
}

void AdObject::ReportClicked(const AdInfo& info) {
    Deliver([info](AdObject& ad) { ad.clicked.Raise(info); });
}

void AdObject::ReportImpression(const ImpressionData& impression) {
    if (!IsDestroyed()) impressionDataReady.Raise(impression);
}

FullscreenAd::FullscreenAd(AdMediation& network, AdFormat format, std::string adUnitId)
    : AdObject(network, format, std::move(adUnitId)), engine_(Engine::Current()) {}

void FullscreenAd::Show(const std::string& placement) {
    if (IsDestroyed() || network() == nullptr) return;
    // Before the network, which may answer at once. A show still on the screen stays as it is.
    Screen idle = Screen::Idle;
    screen_.compare_exchange_strong(idle, Screen::Showing);
    network()->OnShow(*this, placement);
    SetReady(false);  // a shown ad is used up
}

void FullscreenAd::ReportClosed(const AdInfo& info) {
    EndShow();
    Deliver([info](AdObject& ad) { static_cast<FullscreenAd&>(ad).closed.Raise(info); });
}

// Without a network the engine is going away too.
void FullscreenAd::OnDisplayReport() {
    Screen showing = Screen::Showing;
    if (screen_.compare_exchange_strong(showing, Screen::OnScreen) && network() != nullptr) engine_.Cover();
}

void FullscreenAd::EndShow() {
    // The old state decides: a close takes OnScreen and uncovers, while a destroy right after it
    // finds Idle and does not, so one Cover never gets two Uncovers. A show that failed before its
    // display was only Showing and has nothing to uncover.
    if (screen_.exchange(Screen::Idle) == Screen::OnScreen && network() != nullptr) engine_.Uncover();
}

void RewardedAd::ReportRewarded(const AdInfo& info, const AdReward& reward) {
    Deliver([info, reward](AdObject& ad) { static_cast<RewardedAd&>(ad).rewarded.Raise(info, reward); });
}

void BannerAd::Show() {
    if (IsDestroyed() || network() == nullptr) return;
    // Updated before the call, so a network that asks IsHidden while showing gets the new answer.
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
