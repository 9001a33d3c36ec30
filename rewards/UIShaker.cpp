/*
 * Swings the element with a sine of elapsed time, in a routine that each enable restarts.
 */
#include "rewards/UIShaker.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Transform.h"

#include <cmath>

namespace game {

void UIShaker::Awake() {
    // Saved before OnEnable starts the wobble, which overwrites the rotation; Wobble puts this
    // value back at its end.
    originalRotation = transform().localRotation();
}

void UIShaker::OnEnable() {
    Shake();
}

void UIShaker::Shake() {
    StopRoutine(wobble_);
    wobble_ = StartRoutine(Wobble());
}

platform::Routine UIShaker::Wobble() {
    for (float timer = 0.0f; timer < kShakeDuration; timer += platform::Time::DeltaTime()) {
        // At timer = 0.157 the sine is about 1, giving the full 0.8 degrees.
        const float angle = kShakeMagnitude * std::sin(timer * kShakeSpeed);
        transform().SetLocalRotation(platform::math::Euler(0.0f, 0.0f, angle));
        co_await platform::NextFrame{};
    }
    transform().SetLocalRotation(originalRotation);
}

}  // namespace game
