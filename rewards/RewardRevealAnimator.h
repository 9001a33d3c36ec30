#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The reveal of a won reward on the details panel: the card spins two full turns about its vertical
// axis. A drop-in step (an element falls 300 units into place while it fades in) is there for screens
// that want it.
class RewardRevealAnimator : public platform::Behaviour {
  public:
    // Starts the spin again from the front.
    void Play();

    platform::Routine AnimateSequence();
    platform::Routine Drop(platform::Ref<platform::RectTransform> element);

    static constexpr float kTurnsDegrees = 720.0f;
    static constexpr float kDropHeight = 300.0f;

    platform::Ref<platform::RectTransform> cardRoot;
    platform::Ref<platform::RectTransform> icon;
    platform::Ref<platform::RectTransform> rewardText;
    platform::Ref<platform::RectTransform> rarityText;
    platform::Ref<platform::RectTransform> rarityBanner;
    float spinDuration = 2.0f;
    float dropDuration = 0.4f;
    float delayBetweenDrops = 0.2f;

  private:
    platform::RoutineHandle spin_{};
};

}  // namespace game
