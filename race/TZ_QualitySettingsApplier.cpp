/*
 * Pushes the stored options into the main camera, the audio listener and the menu soundtrack.
 * Start and each options change go through the same Apply and differ only in whether the master
 * volume is included.
 */
#include "race/TZ_QualitySettingsApplier.h"

#include "game/IMainMenuSoundtrack.h"
#include "game/Seam.h"
#include "game/StoredValues.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "race/TZ_UIOptionsManager.h"

namespace game {

void TZ_QualitySettingsApplier::OnEnable() {
    subscription_ = TZ_UIOptionsManager::OnOptionsChanged().Subscribe([this] { Check(); });
}

void TZ_QualitySettingsApplier::OnDisable() {
    // The subscribed callback holds a bare pointer to this object, so it must be gone before the
    // object is.
    TZ_UIOptionsManager::OnOptionsChanged().Unsubscribe(subscription_);
}

void TZ_QualitySettingsApplier::Start() {
    Apply(masterVolumeAtStart);
}

void TZ_QualitySettingsApplier::Check() {
    Apply(true);
}

void TZ_QualitySettingsApplier::Apply(bool masterVolume) {
    // Each target is optional: a scene without a main camera still gets its volumes.
    if (platform::Camera* camera = platform::Camera::Main())
        camera->farClipPlane = static_cast<float>(TZ_UIOptionsManager::StoredDrawDistance(kDrawDistance));
    if (masterVolume)
        platform::AudioListener::SetVolume(
            StoredValues::Volume("MasterVolume", TZ_UIOptionsManager::kMasterVolume));
    // Only the main menu has a soundtrack of its own.
    if (auto* soundtrack = FindSeam<IMainMenuSoundtrack>())
        soundtrack->SetSoundtrackVolume(
            StoredValues::Volume("MusicVolume", TZ_UIOptionsManager::kMusicVolume));
}

}  // namespace game
