#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace game {

// Starts the countdown animation (trigger "Count" on the animator of its object) when the race
// session starts counting down; the digits and their timing are the animation's.
class TZ_UICountDown : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void OnCountDownStarted();

    static constexpr const char* kTrigger = "Count";

  private:
    platform::SubscriptionId countDownSubscription_ = 0;
};

}  // namespace game
