/*
 * Turns the session's static countdown event into an animator trigger, listening only between
 * OnEnable and OnDisable.
 */
#include "race/TZ_UICountDown.h"

#include "platform/core/Log.h"
#include "platform/ui/Animator.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

void TZ_UICountDown::OnEnable() {
    countDownSubscription_ =
        TZ_GamePlayHandler::OnCountDownStarted().Subscribe([this] { OnCountDownStarted(); });
}

void TZ_UICountDown::OnDisable() {
    TZ_GamePlayHandler::OnCountDownStarted().Unsubscribe(countDownSubscription_);
}

void TZ_UICountDown::OnCountDownStarted() {
    // The animator is looked up at each countdown, so a missing one only skips the animation with
    // a warning.
    platform::Animator* animator = GetComponent<platform::Animator>();
    if (animator == nullptr) {
        platform::Log::Warning("TZ_UICountDown on '{}' has no animator to count down", name());
        return;
    }
    animator->SetTrigger(kTrigger);
}

}  // namespace game
