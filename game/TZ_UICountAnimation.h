#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// Counts a label up from 0 to a number with a looping counting sound, then tells the slide on its
// object or above that it is done. Runs on unscaled time, so it counts in a frozen race.
class TZ_UICountAnimation : public platform::Behaviour {
  public:
    void Awake() override;
    void Update() override;

    // Takes the number the label shows (device culture) as the number to reach and shows "0". A label
    // that holds no number is left as it is.
    void GetNumber();
    // Prepares the counting sound and starts the count.
    void Count();

    static constexpr float kSpeed = 3000.0f;  // units per second
    static constexpr float kArrivalDistance = 0.05f;

    platform::Ref<platform::Text> text;
    float originalValue = 0.0f;
    float targetValue = 0.0f;
    bool actNow = false;
    bool endedAnimation = false;
    platform::Ref<platform::AudioSource> countingAudioSource;

  private:
    void Show(float value);
};

}  // namespace game
