#pragma once

namespace game {

// The boot's consent question (startup). While it is open the ad service holds its SDK start back, so
// the SDK starts with the player's answer as its privacy flags; the boot starts it once decided.
class IConsentPrompt {
  public:
    virtual bool ConsentPending() const = 0;

  protected:
    ~IConsentPrompt() = default;
};

}  // namespace game
