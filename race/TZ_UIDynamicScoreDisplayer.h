#pragma once

#include "game/RaceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <array>
#include <vector>

namespace game {

class TZ_PlayerHandler;

// Shows "+N" beside a fixed point for each near miss, with a sound. The popups are a pool of ten
// copies of a template label made once; they are used in turn, only the latest is held opaque for
// lifeTime and the others fade out. Each sound plays once through, on an emitter of its own while
// it sounds.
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
    // Near misses come in bursts (a car that the side ray loses and finds again): six sounding at once
    // have been seen. As many emitters as popups are made with them.
    static constexpr std::size_t kNearMissEmitters = kPoolSize;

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
    void MakePopups();
    void PlaySound();
    // A new near-miss emitter of the clip, silent.
    platform::AudioSource& MakeNearMissSound(const std::shared_ptr<const platform::AudioClip>& clip);
    // The tuning asset's near-miss clip, or null.
    static const std::shared_ptr<const platform::AudioClip>& NearMissClip();

    platform::SubscriptionId nearMissSubscription_ = 0;
    // The near-miss emitters, made with the popups. One whose clip has played out is played again, so
    // that a near miss allocates nothing; another is made only while all of them sound.
    std::vector<platform::Ref<platform::AudioSource>> nearMissSounds_;
};

}  // namespace game
