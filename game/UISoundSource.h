#pragma once

#include "platform/audio/AudioSource.h"

namespace game {

// The shared emitters of the results widgets' sounds. Every slide (and every count) uses the one
// emitter named after its clip; the first user creates it on the main camera's object.
class UISoundSource {
  public:
    UISoundSource() = delete;

    // The label-slide sound: not looping, started by the slide. Null without the tuning asset, its
    // clip or a main camera to create the emitter on.
    static platform::AudioSource* LabelSlide();
    // The counting sound: looping, playing from its creation.
    static platform::AudioSource* CountingPoints();
};

}  // namespace game
