/*
 * Slides a UI element from off-screen to its resting place, with a sound on the way. Awake records
 * the resting place, Animate arms the slide, and Update moves the element each frame until Arrive
 * closes it. The endedAnimation flag links slides into a chain: one that waits on another starts
 * moving only after that flag is set.
 */
#include "game/TZ_UIButtonSlideAnimation.h"

#include "game/TZ_UICountAnimation.h"
#include "game/UISoundSource.h"
#include "platform/engine/FrameClock.h"

#include <glm/geometric.hpp>

namespace game {

void TZ_UIButtonSlideAnimation::Awake() {
    if (!getRect) getRect = GetComponent<platform::RectTransform>();
    // Recorded before SetOffset() moves the element; afterwards the off-screen point would be
    // taken for the resting place.
    if (getRect) originalPosition = getRect->anchoredPosition();
    SetOffset();
}

void TZ_UIButtonSlideAnimation::OnEnable() {
    if (!actWhenEnabled) return;
    // Cleared before arming, because Update() idles while it is set and a second showing would
    // stay off-screen.
    endedAnimation = false;
    SetOffset();
    Animate();
}

void TZ_UIButtonSlideAnimation::OnDisable() {
    if (slidingAudioSource) slidingAudioSource->Stop();
}

// Replaces one coordinate and keeps the other: resting at (150, 40), Left starts at (-2000, 40).
platform::Vec2 TZ_UIButtonSlideAnimation::StartOffset(SlideFrom side, platform::Vec2 restingPlace) {
    switch (side) {
        case SlideFrom::Left:
            return {-2000.0f, restingPlace.y};
        case SlideFrom::Right:
            return {2000.0f, restingPlace.y};
        case SlideFrom::Top:
            return {restingPlace.x, 1000.0f};
        case SlideFrom::Buttom:
            return {restingPlace.x, -1000.0f};
    }
    return restingPlace;
}

void TZ_UIButtonSlideAnimation::SetOffset() {
    if (getRect) getRect->SetAnchoredPosition(StartOffset(slideFrom, originalPosition));
}

void TZ_UIButtonSlideAnimation::Animate() {
    if (platform::AudioSource* source = UISoundSource::LabelSlide()) {
        source->ignoreListenerPause = true;
        slidingAudioSource = source;
    }
    actNow = true;
}

void TZ_UIButtonSlideAnimation::Update() {
    if (!actNow || endedAnimation) return;
    if (playWhenThisEnds && !playWhenThisEnds->endedAnimation) return;
    // Restarts the sound whenever it has run out, so a short clip lasts for the whole slide.
    if (slidingAudioSource && !slidingAudioSource->isPlaying() && playSound) slidingAudioSource->Play();
    if (!getRect) return;

    const platform::Vec2 position = getRect->anchoredPosition();
    const platform::Vec2 toRest = originalPosition - position;
    const float remaining = glm::length(toRest);
    // Unscaled time keeps the slide moving while game time is stopped.
    const float step = kSpeed * platform::Time::UnscaledDeltaTime();
    // The last step lands exactly on the target instead of passing it. It also covers a remaining
    // distance of 0, which would otherwise be a division by zero.
    const platform::Vec2 moved = remaining <= step ? originalPosition : position + toRest / remaining * step;
    getRect->SetAnchoredPosition(moved);
    if (glm::length(originalPosition - moved) < kArrivalDistance) Arrive();
}

void TZ_UIButtonSlideAnimation::Arrive() {
    if (slidingAudioSource && slidingAudioSource->isPlaying() && playSound) slidingAudioSource->Stop();
    getRect->SetAnchoredPosition(originalPosition);
    // A count-up on the element ends this slide when it finishes; until then the slide idles.
    if (TZ_UICountAnimation* count = getRect->gameObject().GetComponentInChildren<TZ_UICountAnimation>()) {
        // Update() comes back here each frame while the slide idles, so a count already running is
        // not started again.
        if (!count->actNow) count->Count();
        return;
    }
    endedAnimation = true;
    if (!actWhenEnabled) SetEnabled(false);
}

}  // namespace game
