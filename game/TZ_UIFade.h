#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

// Fades a canvas group in from transparent each time it is enabled. Runs on game time: a fade
// started while the game is frozen waits for the time scale to rise.
class TZ_UIFade : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kDuration = 1.0f;
    static constexpr float kRate = 5.0f;  // share of the remaining alpha per second

    platform::Ref<platform::CanvasGroup> canvasGroup;

  private:
    platform::Routine FadeIn();

    platform::RoutineHandle fade_{};
};

}  // namespace game
