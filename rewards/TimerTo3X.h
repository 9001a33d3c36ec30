#pragma once

#include "game/IResultsTimer.h"
#include "game/TZ_UIButtonSlideAnimation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"

namespace game {

// The results panel's 3x countdown: four steps of 1 s of game time after the start signal, then the
// triple-coin button slides in. Frozen game time holds it.
class TimerTo3X : public platform::Behaviour, public IResultsTimer {
  public:
    void Update() override;
    // The results panel's start signal.
    void StartTimerSignal() override { timerStarted = true; }

    // The countdown; runs from the start signal to PerformAction.
    platform::Routine StartTimer();
    void PerformAction();

    static constexpr float kSteps = 4.0f;
    static constexpr double kStepSeconds = 1.0;

    float countdown = 0.0f;
    bool timerStarted = false;
    platform::Ref<TZ_UIButtonSlideAnimation> uiSlideAnimation;

  private:
    platform::RoutineHandle running_{};
};

}  // namespace game
