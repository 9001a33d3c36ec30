#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

// The privacy screen: shows whether the player consents, opens the policy page and withdraws consent.
// A withdrawal is stored for good and reaches the ad SDK at once.
class PrivacyPolicy : public platform::Behaviour {
  public:
    static constexpr const char* kConsented = "CONSENT STATUS: CONSENTED";
    static constexpr const char* kUnconsented = "CONSENT STATUS: UNCONSENTED";

    void Start() override;

    void OpenPolicy();
    void OptOutFromAds();

    std::string _PolicyUrl;
    platform::Ref<platform::Text> ConsentStatus;

  private:
    void ShowStatus(bool consented);
};

}  // namespace game
