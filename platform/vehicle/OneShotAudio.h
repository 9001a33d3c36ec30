#pragma once

#include <memory>

namespace platform {

class AudioClip;
class AudioSource;
class GameObject;

// Sounds played once on a car or any host object.
class OneShotAudio {
  public:
    OneShotAudio() = delete;

    // A child of `host` named after the clip, at the host's pose, plays the clip once and is destroyed
    // when the clip has played. Without a clip nothing is made and null is returned. Distances 0 and 0
    // make it non-positional, others fully positional.
    static AudioSource* Play(GameObject& host, std::shared_ptr<const AudioClip> clip, float minDistance,
                             float maxDistance, float volume);
};

}  // namespace platform
