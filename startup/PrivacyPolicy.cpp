/*
 * The label follows the stored answer at Start; a withdrawal stores false, updates the ad flags
 * and then rewrites the label.
 */
#include "startup/PrivacyPolicy.h"

#include "game/StoredConsent.h"
#include "platform/device/Device.h"
#include "startup/AdConsentFlags.h"

namespace game {

void PrivacyPolicy::Start() {
    ShowStatus(StoredConsent::Granted());
}

void PrivacyPolicy::OpenPolicy() {
    platform::Device::OpenURL(_PolicyUrl);
}

void PrivacyPolicy::OptOutFromAds() {
    StoredConsent::Store(false);
    AdConsentFlags::Apply(false);
    ShowStatus(false);
}

void PrivacyPolicy::ShowStatus(bool consented) {
    // The label is optional; a withdrawal takes effect without one.
    if (ConsentStatus) ConsentStatus->SetText(consented ? kConsented : kUnconsented);
}

}  // namespace game
