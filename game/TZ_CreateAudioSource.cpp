/*
 * Builds an emitter object, files it under the host's container and configures its source from the
 * definition. The container is made on first use and shared by the host's later emitters.
 */
#include "game/TZ_CreateAudioSource.h"

#include "platform/engine/World.h"

namespace game {

platform::AudioSource& TZ_CreateAudioSource::NewAudioSource(platform::GameObject& host,
                                                            AudioSourceDefinition definition) {
    platform::GameObject& emitter = platform::GameObject::Create(std::move(definition.name));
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
    // Set after parenting, so the emitter starts at the host's pose wherever the container sits.
    emitter.transform().SetPositionAndRotation(host.transform().position(), host.transform().rotation());

    platform::AudioSource& source = emitter.AddComponent<platform::AudioSource>();
    source.minDistance = definition.minDistance;
    source.maxDistance = definition.maxDistance;
    source.volume = definition.volume;
    source.clip = definition.clip;
    source.loop = definition.loop;
    source.dopplerLevel = 0.5f;
    // Both distances must be 0 for a flat sound; 0 and 50 still give a positional one.
    source.spatialBlend = definition.minDistance == 0.0f && definition.maxDistance == 0.0f ? 0.0f : 1.0f;
    source.playOnAwake = definition.playNow;
    // Play comes last, once clip, volume and loop are in place.
    if (definition.playNow) source.Play();
    if (definition.destroyAfterFinish) {
        platform::Destroy(emitter, definition.clip ? definition.clip->length() : 0.0f);
    }
    return source;
}

}  // namespace game
