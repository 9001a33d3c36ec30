#pragma once

namespace game {

// The ad SDK's privacy flags from a consent answer: GDPR consent = hasConsent, CCPA opt-out = the
// opposite. Through the ad service when it exists, otherwise straight on the SDK; the flags end the same.
class AdConsentFlags {
  public:
    static void Apply(bool hasConsent);
};

}  // namespace game
