#include "game/TZ_CreateAudioSource.h"

#include "platform/engine/World.h"

namespace game {

platform::AudioSource& TZ_CreateAudioSource::NewAudioSource(
    platform::GameObject& host, std::string name, float minDistance, float maxDistance, float volume,
    std::shared_ptr<const platform::AudioClip> clip, bool loop, bool playNow, bool destroyAfterFinish) {
    platform::GameObject& emitter = platform::GameObject::Create(std::move(name));
    platform::Transform* container = nullptr;
    for (platform::Transform* child : host.transform().children()) {
        if (child->name() == kContainerName) {
            container = child;
            break;
        }
    }
    if (container == nullptr) {
        container = &platform::GameObject::Create(kContainerName).transform();
        container->SetParent(&host.transform(), false);
    }
    emitter.transform().SetParent(container, false);
    emitter.transform().SetPositionAndRotation(host.transform().position(), host.transform().rotation());

    platform::AudioSource& source = emitter.AddComponent<platform::AudioSource>();
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.volume = volume;
    source.clip = clip;
    source.loop = loop;
    source.dopplerLevel = 0.5f;
    source.spatialBlend = minDistance == 0.0f && maxDistance == 0.0f ? 0.0f : 1.0f;
    source.playOnAwake = playNow;
    if (playNow) source.Play();
    if (destroyAfterFinish) platform::Destroy(emitter, clip ? clip->length() : 0.0f);
    return source;
}

}  // namespace game
