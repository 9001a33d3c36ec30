/*
 * Drives a light and a beep from one timer that physics steps advance faster as `bombHealth`
 * falls. Start shows the object only in bomb mode and fetches the handler, the sound and the
 * light; a step then does nothing until the handler reports the bomb triggered.
 */
#include "race/TZ_Bomb.h"

#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/engine/FrameClock.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"

namespace game {

std::shared_ptr<const platform::AudioClip> TZ_Bomb::bombTimerAudioClip() const {
    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    return properties != nullptr ? properties->bombTimerAudioClip : nullptr;
}

void TZ_Bomb::Start() {
    const TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
    if (session == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    // Switching the object off here does not leave the method: the setup below still runs in other
    // modes.
    gameObject().SetActive(session->mode == TZ_GamePlayHandler::Mode::Bomb);
    handler = GetComponentInParent<TZ_PlayerHandler>(true);
    bombTimerAudioSource = TZ_CreateAudioSource::NewAudioSource(
        gameObject(), {.name = "Bomb Timer AudioSource", .volume = 0.25f, .clip = bombTimerAudioClip()});
    bombLight = GetComponentInChildren<platform::Light>(true);
    if (bombLight) {
        bombLight->SetEnabled(true);
        bombLight->SetIntensity(0.0f);
    }
}

void TZ_Bomb::FixedUpdate() {
    if (!handler || !handler->bombTriggered) return;
    const float step = platform::Time::FixedDeltaTime();
    // Health 100 adds 1 per second, so a beep every second; 50 adds 3; 0 adds 5, a beep about
    // every 0.2 s.
    signalTimer += step * (5.0f - 4.0f * platform::math::Clamp01(handler->bombHealth / 100.0f));
    if (bombLight) {
        const float target = signalTimer < 0.5f ? 0.1f : 0.0f;
        bombLight->SetIntensity(platform::math::Lerp(bombLight->intensity(), target, step * 50.0f));
    }
    if (signalTimer >= 1.0f) {
        signalTimer = 0.0f;
        if (bombTimerAudioSource) bombTimerAudioSource->Play();
    }
}

}  // namespace game
