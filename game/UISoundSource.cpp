/*
 * Finds or creates one emitter per clip, with the clip's name serving as object name and lookup
 * key. The public methods differ in the clip they pick and in looping, and both can return null,
 * which callers have to check.
 */
#include "game/UISoundSource.h"

#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/render/Camera.h"

namespace game {

namespace {

// An emitter that already exists is returned as it stands; `loop` affects only a new one, where it
// also decides whether the sound starts at once.
platform::AudioSource* FindOrCreate(const TZ_VexaroProperties::Clip& clip, bool loop) {
    if (!clip) return nullptr;
    if (const platform::GameObject* existing = platform::GameObject::Find(clip->name())) {
        if (platform::AudioSource* source = existing->GetComponent<platform::AudioSource>()) return source;
    }
    platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) return nullptr;
    return &TZ_CreateAudioSource::NewAudioSource(
        camera->gameObject(),
        {.name = clip->name(), .clip = clip, .loop = loop, .playNow = loop, .destroyAfterFinish = true});
}

}  // namespace

platform::AudioSource* UISoundSource::LabelSlide() {
    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    return properties != nullptr ? FindOrCreate(properties->labelSlideAudioClip, false) : nullptr;
}

platform::AudioSource* UISoundSource::CountingPoints() {
    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    return properties != nullptr ? FindOrCreate(properties->countingPointsAudioClip, true) : nullptr;
}

}  // namespace game
