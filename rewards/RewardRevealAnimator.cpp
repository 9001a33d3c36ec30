/*
 * Animates reveal elements with routines that advance once per frame. Play keeps a single spin
 * alive through spin_, while Drop works on the element its caller hands it and shares no state
 * with the spin. Both derive the pose from elapsed time and write the exact end pose after the
 * loop.
 */
#include "rewards/RewardRevealAnimator.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace game {

void RewardRevealAnimator::Play() {
    // Two spins at once would fight over the card.
    StopRoutine(spin_);
    spin_ = StartRoutine(AnimateSequence());
}

platform::Routine RewardRevealAnimator::AnimateSequence() {
    for (float t = 0.0f; t < spinDuration; t += platform::Time::DeltaTime()) {
        if (!cardRoot) co_return;
        // With the default 2 s, t = 0.5 gives 720 * 0.25 = 180 degrees.
        const float turned = kTurnsDegrees * std::clamp(t / spinDuration, 0.0f, 1.0f);
        cardRoot->transform().SetLocalRotation(platform::math::Euler(0.0f, turned, 0.0f));
        co_await platform::NextFrame{};
    }
    if (cardRoot) cardRoot->transform().SetLocalRotation(platform::math::Identity());
}

platform::Routine RewardRevealAnimator::Drop(platform::Ref<platform::RectTransform> element) {
    if (!element) co_return;
    const platform::Vec2 end = element->anchoredPosition();
    const platform::Vec2 start = end + platform::Vec2{0.0f, kDropHeight};
    const platform::Ref<platform::CanvasGroup> group =
        element->gameObject().GetComponent<platform::CanvasGroup>();
    if (group) group->SetAlpha(0.0f);
    element->SetAnchoredPosition(start);
    for (float time = 0.0f; time < dropDuration; time += platform::Time::DeltaTime()) {
        const float remaining = 1.0f - time / dropDuration;
        // Fast at first, slow at the end: at 0.1 s of 0.4 s, remaining is 0.75 and eased about
        // 0.58, leaving the element some 127 units high.
        const float eased = std::clamp(1.0f - remaining * remaining * remaining, 0.0f, 1.0f);
        element->SetAnchoredPosition(start + (end - start) * eased);
        if (group) group->SetAlpha(time / dropDuration);
        co_await platform::NextFrame{};
        if (!element) co_return;
    }
    element->SetAnchoredPosition(end);
    if (group) group->SetAlpha(1.0f);
}

}  // namespace game
