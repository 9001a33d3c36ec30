#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// A car offer that stands for 59 s of game time with a whole-second countdown, shown when the component
// is enabled. The time is spent once per instance: enabled again after the end, the window shows for a
// single frame.
class LimitedCarOffer : public platform::Behaviour {
  public:
    void OnEnable() override;
    void Update() override;

    static constexpr float kOfferSeconds = 59.0f;

    platform::Ref<platform::GameObject> CarOfferWindow;
    platform::Ref<platform::Text> countdownText;  // optional
    float timer = kOfferSeconds;
    bool counting = false;
};

}  // namespace game
