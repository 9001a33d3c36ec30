#include "game/TZ_UIButtonSound.h"

#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/render/Camera.h"

namespace game {

void TZ_UIButtonSound::OnPointerClick(const platform::PointerEventData& /*data*/) {
    platform::Camera* mainCamera = platform::Camera::Main();
    if (mainCamera == nullptr) return;
    // Without the tuning asset's clip there is nothing to play and no name for the emitter.
    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    if (properties == nullptr || !properties->buttonClickAudioClip) return;
    const auto& clip = properties->buttonClickAudioClip;
    platform::AudioSource& source = TZ_CreateAudioSource::NewAudioSource(
        mainCamera->gameObject(),
        {.name = clip->name(), .clip = clip, .playNow = true, .destroyAfterFinish = true});
    source.ignoreListenerPause = true;
    clickSound = source;
}

}  // namespace game
