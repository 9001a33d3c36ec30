/*
 * Keeps one set of three handlers attached to the current ad service instance, so that an owner
 * can call Bind before each use at little cost.
 */
#include "ads/InterstitialEvents.h"

#include "ads/AdvoraAdsService.h"
#include "ads/QX_INIT.h"

namespace game {

AdvoraAdsService* InterstitialEvents::Bind(const OnAd& displayed, const OnAd& closed,
                                           const OnFailure& displayFailed) {
    AdvoraAdsService* current = AdvoraAdsService::Instance();
    // While the service is unchanged, the handlers passed in are ignored and the first set stays
    // subscribed.
    if (ads_.Get() == current) return current;
    // Detaches from the old service while the reference and the ids still belong to it.
    Unbind();
    ads_ = current;
    if (!current) return nullptr;
    if (displayed) displayed_ = current->InterstitialDisplayed.Subscribe(displayed);
    if (closed) closed_ = current->InterstitialClosed.Subscribe(closed);
    if (displayFailed) displayFailed_ = current->InterstitialDisplayFailed.Subscribe(displayFailed);
    return current;
}

AdvoraAdsService* InterstitialEvents::service() const {
    return ads_.Get();
}

void InterstitialEvents::Unbind() {
    if (AdvoraAdsService* bound = ads_.Get()) {
        bound->InterstitialDisplayed.Unsubscribe(displayed_);
        bound->InterstitialClosed.Unsubscribe(closed_);
        bound->InterstitialDisplayFailed.Unsubscribe(displayFailed_);
    }
    displayed_ = closed_ = displayFailed_ = 0;
    ads_ = nullptr;
}

}  // namespace game
