#pragma once

#include "game/RaceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <array>

namespace game {

class TZ_PlayerHandler;

// Shows "+N" beside a fixed point for each near miss, with a sound. The popups are a pool of ten
// copies of a template label made once; they are used in turn, only the latest is held opaque for
// lifeTime and the others fade out.
class TZ_UIDynamicScoreDisplayer : public platform::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnNearMiss(TZ_PlayerHandler& player, int bonus, Side side);
    void DisplayScore(int bonus, float offsetX);

    static constexpr std::size_t kPoolSize = 10;
    static constexpr float kSideOffset = 75.0f;  // canvas world units beside the anchor

    platform::Ref<platform::Text> scoreText;
    std::array<platform::Ref<platform::Text>, kPoolSize> scoreTexts;
    int index = 0;
    float lifeTime = 1.0f;
    float timer = 0.0f;
    platform::Vec3 defPos{};
    platform::Ref<platform::AudioSource> nearMissSound;

  private:
    // The pool slot at `slot`, or null for a slot outside the pool or not yet made.
    platform::Text* Slot(int slot) const;
    void PlaySound();

    platform::SubscriptionId nearMissSubscription_ = 0;
};

}  // namespace game
