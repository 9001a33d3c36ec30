#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

#include <functional>

namespace platform {

// Darkens the whole screen and brings it back: a full-screen cover whose alpha the front end draws
// (0 clear, 1 opaque), written to a canvas group (the one set, else the one on the fade's own
// object, if any). Fades run on unscaled time, so they also move while the game is paused.
//
// A timed fade moves the alpha linearly at 1 / duration per second, so a fade from a half-faded
// screen takes half the duration; its completion callback runs in the frame the alpha arrives. An
// instant fade, or any fade with a duration of 0 or less, sets the alpha and runs its callback at
// once, inside the call; so does a fade to the alpha the cover already has. Starting a fade while another is
// under way ends the earlier one where it stands and runs its callback first, so whoever waits for it never
// hangs. While the cover is not fully clear, its group blocks pointer rays.
class ScreenFade final : public Component {
  public:
    using Completion = std::function<void()>;

    ScreenFade() = default;
    // A copy takes the settings and the alpha; a fade under way belongs to the original.
    ScreenFade(const ScreenFade& other);

    void Awake() override;
    void Update() override;

    // To opaque.
    void FadeDown(bool instant, Completion onComplete = {});
    // To clear.
    void FadeUp(bool instant, Completion onComplete = {});

    float alpha() const { return alpha_; }
    bool isFading() const { return fading_; }
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    CanvasGroup* group() const { return group_.Get(); }
    void SetGroup(CanvasGroup* group);

  private:
    void StartFade(float target, bool instant, Completion onComplete);
    void Finish();
    void Apply();

    float duration_ = 0.5f;
    Ref<CanvasGroup> group_;
    float alpha_ = 0.0f;
    float startAlpha_ = 0.0f;
    float targetAlpha_ = 0.0f;
    double elapsed_ = 0.0;
    double length_ = 0.0;
    bool fading_ = false;
    Completion onComplete_;
};

}  // namespace platform
