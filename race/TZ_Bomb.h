#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/render/Light.h"

#include <memory>

namespace game {

class TZ_PlayerHandler;

// The beeping light of bomb mode, on an object under the player car: it blinks and beeps faster as
// the bomb's charge drains.
class TZ_Bomb : public platform::Behaviour {
  public:
    void Start() override;
    void FixedUpdate() override;

    std::shared_ptr<const platform::AudioClip> bombTimerAudioClip() const;

    platform::Ref<TZ_PlayerHandler> handler;
    platform::Ref<platform::Light> bombLight;
    float signalTimer = 0.0f;
    platform::Ref<platform::AudioSource> bombTimerAudioSource;
};

}  // namespace game
