/*
 * Keeps the master volume and the pause flag in one state per engine, apart from the listener
 * components, so both hold even while the scene has no listener.
 */
#include "platform/audio/AudioListener.h"

#include "platform/engine/World.h"

#include <cmath>

namespace platform {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& State() {
    return EngineStatic<ListenerState>();
}

}  // namespace

AudioListener* AudioListener::Active() {
    for (AudioListener* listener : FindObjectsOfType<AudioListener>()) {
        if (listener->isActiveAndEnabled()) return listener;
    }
    return nullptr;
}

float AudioListener::Volume() {
    return State().volume;
}

void AudioListener::SetVolume(float volume) {
    // NaN is caught first and becomes silence; 1.5 is stored as 1.
    State().volume = std::isnan(volume) ? 0.0f : math::Clamp01(volume);
}

bool AudioListener::Paused() {
    return State().paused;
}

void AudioListener::SetPaused(bool paused) {
    State().paused = paused;
}

}  // namespace platform
