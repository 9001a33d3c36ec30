/*
 * Polls a start flag and runs one countdown routine for it, ending by triggering the slide
 * animation.
 */
#include "rewards/TimerTo3X.h"

#include "platform/core/Log.h"

namespace game {

void TimerTo3X::Update() {
    // One countdown at a time, however long the signal stays set.
    if (timerStarted && !IsRoutineRunning(running_)) running_ = StartRoutine(StartTimer());
}

platform::Routine TimerTo3X::StartTimer() {
    countdown = kSteps;
    timerStarted = true;
    while (true) {
        co_await platform::WaitForSeconds{kStepSeconds};
        countdown -= 1.0f;
        // Falls 4, 3, 2, 1, 0, so the action comes on the fourth wait. A signal repeated meanwhile
        // is dropped when the flag is cleared.
        if (countdown > 0.0f) continue;
        PerformAction();
        break;
    }
    timerStarted = false;
}

void TimerTo3X::PerformAction() {
    platform::Log::Info("Action performed after 2 seconds!");
    timerStarted = false;
    if (uiSlideAnimation) uiSlideAnimation->actNow = true;
}

}  // namespace game
