/*
 * Hands a consent answer to the ad service if one is found, and otherwise sets both flags on the
 * SDK directly.
 */
#include "startup/AdConsentFlags.h"

#include "game/IAdPrivacy.h"
#include "game/Seam.h"
#include "platform/ads/AdMediation.h"

namespace game {

void AdConsentFlags::Apply(bool hasConsent) {
    if (IAdPrivacy* ads = FindSeam<IAdPrivacy>()) {
        ads->ApplyConsent(hasConsent);
        return;
    }
    platform::AdMediation& sdk = platform::AdSdk();
    sdk.SetGdprConsent(hasConsent);
    sdk.SetCcpaOptOut(!hasConsent);
}

}  // namespace game
