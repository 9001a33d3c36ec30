/*
 * Shows each near miss as a popup with its bonus and plays a sound with it. Start builds a fixed
 * set of labels and the first audio emitters, and each event then takes the next label in turn and
 * an idle emitter. Update fades all labels but holds the latest one visible until the timer runs
 * out. Index and timer are the only link between the event and Update.
 */
#include "race/TZ_UIDynamicScoreDisplayer.h"

#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "race/TZ_PlayerHandler.h"

#include <algorithm>
#include <string>

namespace game {

void TZ_UIDynamicScoreDisplayer::OnEnable() {
    nearMissSubscription_ = TZ_PlayerHandler::OnNearMiss().Subscribe(
        [this](TZ_PlayerHandler& player, int bonus, Side side) { OnNearMiss(player, bonus, side); });
}

void TZ_UIDynamicScoreDisplayer::OnDisable() {
    TZ_PlayerHandler::OnNearMiss().Unsubscribe(nearMissSubscription_);
}

void TZ_UIDynamicScoreDisplayer::Start() {
    MakePopups();
    // The near-miss emitters are made now, not in the race; past these, more are made as needed.
    if (const auto& clip = NearMissClip()) {
        for (std::size_t made = 0; made < kNearMissEmitters; ++made) MakeNearMissSound(clip);
    }
}

void TZ_UIDynamicScoreDisplayer::MakePopups() {
    if (!scoreText) {
        // The template is the first label below this object; never one on the object itself, whose
        // deactivation would switch the popups off.
        for (const platform::Transform* child : transform().children()) {
            if (auto* label = child->gameObject().GetComponentInChildren<platform::Text>(true)) {
                scoreText = label;
                break;
            }
        }
    }
    if (!scoreText) {
        platform::Log::Warning("TZ_UIDynamicScoreDisplayer on '{}' has no popup label", name());
        return;
    }
    scoreText->gameObject().SetActive(false);
    for (auto& slot : scoreTexts) {
        platform::Text& copy = platform::Instantiate(*scoreText, &transform());
        // Made transparent before being activated, so an unused copy does not show the template's
        // text.
        copy.SetAlpha(0.0f);
        copy.gameObject().SetActive(true);
        slot = copy;
    }
    timer = 0.0f;
    // Taken before any popup has moved; all later positions are offsets from this one, so they do
    // not drift.
    defPos = scoreTexts.front()->transform().position();
}

void TZ_UIDynamicScoreDisplayer::OnNearMiss(TZ_PlayerHandler& /*player*/, int bonus, Side side) {
    switch (side) {
        case Side::Left:
            DisplayScore(bonus, -kSideOffset);
            return;
        case Side::Right:
            DisplayScore(bonus, kSideOffset);
            return;
        case Side::Center:
            DisplayScore(bonus, 0.0f);
            return;
    }
}

void TZ_UIDynamicScoreDisplayer::DisplayScore(int bonus, float offsetX) {
    const int last = static_cast<int>(kPoolSize) - 1;
    // Goes round the pool and reuses the oldest label, as 0, 1, 2, 3, 0 with four of them. An
    // index outside the pool also leads to 0.
    index = index >= 0 && index < last ? index + 1 : 0;
    // Empty when no template was found; the sound still plays then.
    if (platform::Text* slot = Slot(index)) {
        slot->SetText("+" + platform::DeviceCalendar::CurrentCulture().FormatInteger(bonus));
        slot->transform().SetPosition({defPos.x + offsetX, defPos.y, defPos.z});
    }
    timer = lifeTime;
    PlaySound();
}

void TZ_UIDynamicScoreDisplayer::PlaySound() {
    // Without the tuning asset's clip there is nothing to play and no name for the emitter.
    const auto& clip = NearMissClip();
    if (!clip) return;
    // Destroyed emitters must go first, because the search below dereferences every entry.
    std::erase_if(nearMissSounds_, [](const auto& sound) { return !sound; });
    const auto idle =
        std::find_if(nearMissSounds_.begin(), nearMissSounds_.end(), [&clip](const auto& sound) {
            // A paused emitter is not playing either, but it still has a sound to finish, so it
            // does not count as idle.
            return sound->clip == clip && sound->isActiveAndEnabled() && !sound->isPlaying() &&
                   !sound->isPaused();
        });
    platform::AudioSource& source = idle != nearMissSounds_.end() ? **idle : MakeNearMissSound(clip);
    source.Play();
    nearMissSound = source;
}

platform::AudioSource& TZ_UIDynamicScoreDisplayer::MakeNearMissSound(
    const std::shared_ptr<const platform::AudioClip>& clip) {
    platform::AudioSource& source =
        TZ_CreateAudioSource::NewAudioSource(gameObject(), {.name = clip->name(), .clip = clip});
    // Lets the sound play on while the listener is paused.
    source.ignoreListenerPause = true;
    // Listed so that PlaySound can reuse it once it falls silent.
    nearMissSounds_.emplace_back(source);
    return source;
}

void TZ_UIDynamicScoreDisplayer::Update() {
    const float frameTime = platform::Time::DeltaTime();
    if (timer > 0.0f) timer -= frameTime;
    // Not std::clamp: a lifeTime below 0 from the scene must not invert the bounds.
    timer = std::max(std::min(timer, lifeTime), 0.0f);
    // The share of alpha lost this frame: at 0.02 s it is 0.2, so 0.5 becomes 0.4. A frame of 0.1
    // s or longer clears a label at once.
    const float t = platform::math::Clamp01(10.0f * frameTime);
    for (const auto& slot : scoreTexts) {
        if (slot) slot->SetAlpha(slot->color().a * (1.0f - t));
    }
    // Has to follow the fade, which would otherwise dim the latest label as well. Once the timer
    // reaches zero, that label fades like the rest.
    if (timer > 0.0f) {
        if (platform::Text* latest = Slot(index)) latest->SetAlpha(1.0f);
    }
}

const std::shared_ptr<const platform::AudioClip>& TZ_UIDynamicScoreDisplayer::NearMissClip() {
    // Static because the method returns a reference, which must outlive the call when there is no
    // properties object.
    static const std::shared_ptr<const platform::AudioClip> none;
    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    return properties != nullptr ? properties->nearMissAudioClip : none;
}

platform::Text* TZ_UIDynamicScoreDisplayer::Slot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(kPoolSize)) return nullptr;
    return scoreTexts[static_cast<std::size_t>(slot)].Get();
}

}  // namespace game
