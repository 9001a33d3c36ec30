/*
 * Eases alpha towards 1 for kDuration of game time in a routine started per enable, then sets it
 * to exactly 1, which the easing need not reach.
 */
#include "game/TZ_UIFade.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Math.h"

namespace game {

void TZ_UIFade::OnEnable() {
    fade_ = StartRoutine(FadeIn());
}

void TZ_UIFade::OnDisable() {
    StopRoutine(fade_);
}

platform::Routine TZ_UIFade::FadeIn() {
    if (!canvasGroup) co_return;
    canvasGroup->SetAlpha(0.0f);
    float timer = kDuration;
    while (true) {
        const float frameTime = platform::Time::DeltaTime();
        timer -= frameTime;
        if (!canvasGroup) co_return;
        const float alpha = canvasGroup->alpha();
        // A frame of 0.02 s closes 0.1 of the gap (0, 0.1, 0.19); the clamp keeps a frame longer
        // than 0.2 s from overshooting 1.
        canvasGroup->SetAlpha(alpha + (1.0f - alpha) * platform::math::Clamp01(kRate * frameTime));
        co_await platform::NextFrame{};
        if (timer <= 0.0f) break;
    }
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

}  // namespace game
