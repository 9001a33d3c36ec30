/*
 * Runs the cover's alpha from where it stands to 1 or 0. FadeDown and FadeUp both go through
 * StartFade, which records the start, target and length; Update then moves the alpha each frame,
 * and Finish puts it exactly on the target and runs the callback. Apply passes the alpha on to the
 * canvas group, so Update and Finish call it after they change the alpha.
 */
#include "platform/ui/ScreenFade.h"

#include "platform/engine/Engine.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

// Unscaled frame deltas summed in double still miss a whole duration by rounding; a fade that is
// this close to its end has arrived.
constexpr double kArrivalTolerance = 1e-9;

}  // namespace

ScreenFade::ScreenFade(const ScreenFade& other)
    : Component(other), duration_(other.duration_), group_(other.group_), alpha_(other.alpha_) {}

void ScreenFade::Awake() {
    if (!group_) group_ = GetComponent<CanvasGroup>();
    Apply();
}

void ScreenFade::Update() {
    if (!fading_) return;
    elapsed_ += Engine::Current().Clock().unscaledDeltaTime;
    if (elapsed_ + kArrivalTolerance >= length_) {
        Finish();
        return;
    }
    // Never divides by zero: StartFade finishes a fade of length 0 on the spot.
    const float progress = static_cast<float>(elapsed_ / length_);
    alpha_ = startAlpha_ + (targetAlpha_ - startAlpha_) * progress;
    Apply();
}

void ScreenFade::FadeDown(bool instant, Completion onComplete) {
    StartFade(1.0f, instant, std::move(onComplete));
}

void ScreenFade::FadeUp(bool instant, Completion onComplete) {
    StartFade(0.0f, instant, std::move(onComplete));
}

void ScreenFade::SetGroup(CanvasGroup* group) {
    group_ = group;
    Apply();
}

void ScreenFade::StartFade(float target, bool instant, Completion onComplete) {
    if (fading_) {
        fading_ = false;
        if (Completion superseded = std::exchange(onComplete_, {})) {
            Engine::Current().Guard(*this, "FadeCompletion", superseded);
        }
    }
    startAlpha_ = alpha_;
    targetAlpha_ = target;
    elapsed_ = 0.0;
    // With a duration of 0.5, a fade from alpha 0.25 to 1 gets 0.375 seconds.
    length_ = static_cast<double>(duration_) * std::abs(target - alpha_);
    onComplete_ = std::move(onComplete);
    fading_ = true;
    if (instant || length_ <= 0.0) Finish();
}

void ScreenFade::Finish() {
    fading_ = false;
    alpha_ = targetAlpha_;
    Apply();
    // The callback is taken out before it runs, so one that starts another fade does not lose the
    // new fade's callback.
    if (Completion done = std::exchange(onComplete_, {}))
        Engine::Current().Guard(*this, "FadeCompletion", done);
}

void ScreenFade::Apply() {
    CanvasGroup* group = group_.Get();
    // Without a group the fade still runs its time and its callback.
    if (group == nullptr) return;
    group->SetAlpha(alpha_);
    group->SetBlocksRaycasts(alpha_ > 0.0f);
}

}  // namespace platform
