#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The side a sliding element comes in from.
enum class SlideFrom { Left = 0, Right = 1, Top = 2, Buttom = 3 };

// Slides a UI element in from off-screen to its resting place, optionally after another slide has
// ended, then starts a count-up on the element or its active children. Runs on unscaled time, so it
// moves in a frozen or paused race.
class TZ_UIButtonSlideAnimation : public platform::Behaviour {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Puts the element at its start offset.
    void SetOffset();
    // Prepares the sliding sound and starts the slide.
    void Animate();

    // The start offset for a side, given the resting place.
    static platform::Vec2 StartOffset(SlideFrom side, platform::Vec2 restingPlace);

    static constexpr float kSpeed = 5000.0f;  // canvas units per second
    static constexpr float kArrivalDistance = 0.05f;

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    platform::Ref<platform::RectTransform> getRect;
    platform::Vec2 originalPosition{};
    bool actNow = false;
    bool endedAnimation = false;
    platform::Ref<TZ_UIButtonSlideAnimation> playWhenThisEnds;
    platform::Ref<platform::AudioSource> slidingAudioSource;

  private:
    void Arrive();
};

}  // namespace game
