#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace scenes {

// The countdown's animation: each time the animator's "Count" trigger fires, the label counts "3",
// "2", "1", "GO!", one step a second of game time (the four seconds the race counts down), on its
// plate, then both hide again. It only reads the trigger, which stays set for anything else that
// listens to it.
class CountdownDigits : public platform::Behaviour {
  public:
    static constexpr float kStepSeconds = 1.0f;

    void Start() override;
    void Update() override;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::GameObject> plate;

  private:
    void Show(const char* text);

    int firedCount_ = 0;
    float elapsed_ = -1.0f;  // < 0: not counting
};

}  // namespace scenes
