#pragma once

namespace game {

// The ad service's privacy side (ads), driven by the boot's consent (startup): the SDK's privacy flags
// from an answer, and the SDK start that waits for them while the boot still asks.
class IAdPrivacy {
  public:
    // GDPR consent = hasConsent, CCPA opt-out = !hasConsent; nothing is stored.
    virtual void ApplyConsent(bool hasConsent) = 0;
    // Starts the SDK's initialisation unless it has started already.
    virtual void InitializeSdk() = 0;

  protected:
    ~IAdPrivacy() = default;
};

}  // namespace game
