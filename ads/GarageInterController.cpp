/*
 * Counts the car arrow presses and hands every press that is a multiple of the cadence to the
 * inherited staged flow, having asked for an ad at start so that one can be ready by then.
 */
#include "ads/GarageInterController.h"

#include "ads/AdvoraAdsService.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

void GarageInterController::Start() {
    BindAds();
    if (BoundAds()) BoundAds()->LoadInterstitial();
    if (triggerEveryNClicks < 1) {
        platform::Log::Warning(
            "GarageInterController: triggerEveryNClicks is {}; below 1 no arrow press shows an ad",
            triggerEveryNClicks);
    }
}

void GarageInterController::ArrowClicked() {
    ++clickCount;
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(ArrowClicksKey, clickCount);
    store.Save();
    // With the default of 7, presses 7, 14 and 21 reach the flow. The test for at least 1 comes
    // first because the modulo would otherwise divide by zero.
    if (triggerEveryNClicks >= 1 && clickCount >= triggerEveryNClicks &&
        clickCount % triggerEveryNClicks == 0) {
        TrySafeShowFlow(interPlacement);
    }
}

bool GarageInterController::EnterFlow() {
    return !AdvoraAdsService::AdsRemoved();
}

}  // namespace game
