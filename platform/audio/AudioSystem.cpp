/*
 * Keeps a duplicate-free list of audio sources and, late in the frame, advances those that are not
 * idle by the unscaled frame time, passing along the listener's pause state and the frame number.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform {

AudioSystem& AudioSystem::Ensure() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.GetSystem<AudioSystem>()) return *system;
    return engine.AddSystem<AudioSystem>();
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(source);
}

void AudioSystem::Unregister(const AudioSource& source) {
    // Empty references are swept out in the same pass; until then OnLateFrame steps over them.
    std::erase_if(sources_,
                  [&source](const Ref<AudioSource>& entry) { return !entry || entry.Get() == &source; });
}

void AudioSystem::OnLateFrame(double deltaTime, double unscaledDeltaTime) {
    static_cast<void>(deltaTime);
    // The application's pause stops the whole pass here, whereas the listener's pause is handed to
    // each source to act on.
    if (applicationPaused_) return;
    const bool listenerPaused = AudioListener::Paused();
    const std::uint64_t frame = Engine::Current().Clock().frameCount;
    // Index loop: advancing never registers sources, but a finished one-shot may request its destruction.
    for (std::size_t index = 0; index < sources_.size(); ++index) {
        AudioSource* source = sources_[index].Get();
        if (source != nullptr && !source->Idle()) source->Advance(unscaledDeltaTime, listenerPaused, frame);
    }
}

}  // namespace platform
