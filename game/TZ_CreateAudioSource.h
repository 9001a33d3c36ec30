#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

#include <memory>
#include <string>

namespace game {

// The one way the game makes a sound emitter: a named child of the host's "All Audio Sources" object.
class TZ_CreateAudioSource {
  public:
    TZ_CreateAudioSource() = delete;

    // Distances of 0 and 0 make a non-positional source. With destroyAfterFinish the emitter's object
    // goes once the clip's length has passed in game time, or at once without a clip.
    static platform::AudioSource& NewAudioSource(platform::GameObject& host, std::string name,
                                                 float minDistance, float maxDistance, float volume,
                                                 std::shared_ptr<const platform::AudioClip> clip, bool loop,
                                                 bool playNow, bool destroyAfterFinish);

    static constexpr const char* kContainerName = "All Audio Sources";
};

}  // namespace game
