/*
 * Counts down in real time and then makes the skip button usable. Enabling resets remainingTime
 * and starts the Countdown routine, which lowers it once per frame; a pause stops the routine but
 * keeps remainingTime, so resuming carries on from the same value. Starting always stops the
 * previous routine first, so two never subtract from the same time.
 */
#include "rewards/SimpleSkipButton.h"

#include "platform/engine/FrameClock.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void SimpleSkipButton::OnEnable() {
    if (skipButton) skipButton->SetInteractable(false);
    // One listener does what any number of them would: hide this object.
    listeners_.RemoveAll();
    listeners_.Add(skipButton, [this] { gameObject().SetActive(false); });
    remainingTime = kCountdown;
    StartSkipCountdown();
}

void SimpleSkipButton::OnDisable() {
    StopCountdown();
}

void SimpleSkipButton::OnDestroy() {
    listeners_.RemoveAll();
}

void SimpleSkipButton::OnApplicationPause(bool paused) {
    if (paused) {
        PauseCountdown();
    } else {
        ResumeCountdown();
    }
}

void SimpleSkipButton::StartSkipCountdown() {
    StopCountdown();
    countdownRoutine = StartRoutine(Countdown());
}

void SimpleSkipButton::StopCountdown() {
    StopRoutine(countdownRoutine);
    countdownRoutine = {};
}

void SimpleSkipButton::PauseCountdown() {
    // Only a running countdown is marked as paused, so returning to the application does not
    // restart one that has finished.
    if (!IsRoutineRunning(countdownRoutine)) return;
    StopCountdown();
    isPausedExternally = true;
}

void SimpleSkipButton::ResumeCountdown() {
    if (!isPausedExternally) return;
    isPausedExternally = false;
    // Counts from now: the time in the background is not taken off.
    if (remainingTime > 0.0f) StartSkipCountdown();
}

platform::Routine SimpleSkipButton::Countdown() {
    // Taken anew at each start, which is what keeps the time between pause and resume out of the
    // first difference.
    double last = platform::Time::RealtimeSinceStartupAsDouble();
    while (true) {
        const double now = platform::Time::RealtimeSinceStartupAsDouble();
        remainingTime -= static_cast<float>(now - last);
        last = now;
        if (remainingTime <= 0.0f) break;
        // Rounds up, so 4.2 s left shows 5 and 0.3 s shows 1; 0 is not shown.
        if (skipText) skipText->SetText(fmt::format("SKIP {}", static_cast<int>(std::ceil(remainingTime))));
        co_await platform::NextFrame{};
    }
    if (skipText) skipText->SetText("SKIP");
    if (skipButton) skipButton->SetInteractable(true);
}

}  // namespace game
