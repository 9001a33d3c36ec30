#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

#include <memory>
#include <string>

namespace game {

// What a new sound emitter is. Distances of 0 and 0 make a non-positional source. With
// destroyAfterFinish the emitter's object goes once the clip's length has passed in game time, or at
// once without a clip.
struct AudioSourceDefinition {
    std::string name;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float volume = 1.0f;
    std::shared_ptr<const platform::AudioClip> clip;
    bool loop = false;
    bool playNow = false;
    bool destroyAfterFinish = false;
};

// The one way the game makes a sound emitter: a named child of the host's "All Audio Sources" object.
class TZ_CreateAudioSource {
  public:
    TZ_CreateAudioSource() = delete;

    static platform::AudioSource& NewAudioSource(platform::GameObject& host,
                                                 AudioSourceDefinition definition);

    // The same, with every setting spelled out.
    static platform::AudioSource& NewAudioSource(platform::GameObject& host, std::string name,
                                                 float minDistance, float maxDistance, float volume,
                                                 std::shared_ptr<const platform::AudioClip> clip, bool loop,
                                                 bool playNow, bool destroyAfterFinish) {
        return NewAudioSource(host, {std::move(name), minDistance, maxDistance, volume, std::move(clip), loop,
                                     playNow, destroyAfterFinish});
    }

    static constexpr const char* kContainerName = "All Audio Sources";
};

}  // namespace game
