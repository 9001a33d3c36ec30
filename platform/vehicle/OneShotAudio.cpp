/*
 * Plays a clip through a temporary child object that carries its own audio source, so sounds on
 * one host can overlap.
 */
#include "platform/vehicle/OneShotAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace platform {

AudioSource* OneShotAudio::Play(GameObject& host, std::shared_ptr<const AudioClip> clip, float minDistance,
                                float maxDistance, float volume) {
    if (!clip) return nullptr;
    GameObject& object = GameObject::Create(clip->name());
    object.transform().SetParent(&host.transform(), false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    // Both distances must be exactly 0 for a flat sound; 0 and 50 is still positional.
    source.spatialBlend = minDistance == 0.0f && maxDistance == 0.0f ? 0.0f : 1.0f;
    source.volume = volume;
    source.loop = false;
    source.playOnAwake = false;
    source.clip = clip;
    source.Play();
    // The source goes with its object, so the returned pointer must not be used after the clip's
    // length has passed.
    Destroy(object, clip->length());
    return &source;
}

}  // namespace platform
