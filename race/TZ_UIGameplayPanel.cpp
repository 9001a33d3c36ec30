/*
 * Drives the race display from the player it was handed at the spawn. Awake records where the
 * badges rest, Update slides them and switches the elements of the mode, and LateUpdate writes the
 * numbers. The player reference is the switch for both updates: the spawn sets it, the death
 * clears it, and without it they return at once. Because the work repeats every frame, looked-up
 * components and the last shown numbers are kept and reused until something they depend on
 * changes.
 */
#include "race/TZ_UIGameplayPanel.h"

#include "game/VibrationManager.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/calendar/NumberText.h"
#include "platform/engine/FrameClock.h"
#include "platform/ui/RectTransform.h"
#include "race/TZ_PlayerHandler.h"

#include <array>
#include <string_view>

namespace game {

namespace {

// The badge behind a label and the badge's shown position; a missing label or badge leaves both unset.
void TakeBadge(const platform::Ref<platform::Text>& label, platform::Ref<platform::Image>& badge,
               platform::Vec2* shownPosition) {
    if (!label) return;
    // The search starts at the label's own object and goes upward, so the badge may be the label's
    // object or a parent of it.
    platform::Image* image = platform::Image::NearestAtOrAbove(label->gameObject());
    badge = image;
    if (image == nullptr || shownPosition == nullptr) return;
    if (const auto* rect = image->GetComponent<platform::RectTransform>())
        *shownPosition = rect->anchoredPosition();
}

// Moves a badge toward its shown position, or beside it by `hiddenOffset`, by t of the remaining way.
void Slide(platform::RectTransform* rect, platform::Vec2 shownPosition, bool shown, float hiddenOffset,
           float t) {
    if (rect == nullptr) return;
    // A shown x of 100 with an offset of 500 gives a hidden target of 600; y stays the same.
    const platform::Vec2 target = shown ? shownPosition : shownPosition + platform::Vec2{hiddenOffset, 0.0f};
    const platform::Vec2 current = rect->anchoredPosition();
    // Covers a fraction of what remains, so the badge slows as it arrives: from 100 toward 600
    // with t 0.1 it moves to 150, then to 195. With t 1 it lands on the target.
    rect->SetAnchoredPosition(current + (target - current) * t);
}

// Called every frame by ShowModeElements, so the state is compared first and SetActive runs only
// on a real change.
void SetActiveIfChanged(platform::GameObject& object, bool active) {
    if (object.activeSelf() != active) object.SetActive(active);
}

}  // namespace

// The positions must be taken before Update first slides a badge; read later, they would record a
// place along the way as the resting one. The time badge needs no position because it is switched
// on and off, not slid.
void TZ_UIGameplayPanel::Awake() {
    TakeBadge(combo, comboMImage, &comboDefPos);
    TakeBadge(highSpeed, highSpeedImage, &highSpeedDefPos);
    TakeBadge(oppositeDirection, oppositeDirectionImage, &oppositeDirectionDefPos);
    TakeBadge(timeLeft, timeAttackImage, nullptr);
}

void TZ_UIGameplayPanel::OnEnable() {
    spawnedSubscription_ = TZ_GamePlayHandler::OnPlayerSpawned().Subscribe(
        [this](TZ_PlayerHandler& spawned) { OnPlayerSpawned(spawned); });
    diedSubscription_ = TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [this](TZ_PlayerHandler& died, const TZ_GamePlayHandler::Money& scores) {
            OnPlayerDied(died, scores);
        });
}

void TZ_UIGameplayPanel::OnDisable() {
    TZ_GamePlayHandler::OnPlayerSpawned().Unsubscribe(spawnedSubscription_);
    TZ_GamePlayHandler::OnPlayerDied().Unsubscribe(diedSubscription_);
}

void TZ_UIGameplayPanel::OnPlayerSpawned(TZ_PlayerHandler& spawned) {
    player = spawned;
    if (content) content->SetActive(true);
}

void TZ_UIGameplayPanel::OnPlayerDied(TZ_PlayerHandler& /*died*/,
                                      const TZ_GamePlayHandler::Money& /*scores*/) {
    // Stops Update and LateUpdate, so badges and labels keep their last state until the next
    // spawn.
    player.Reset();
    if (content) content->SetActive(false);
    VibrationManager::Vibrate(1.0f);
}

void TZ_UIGameplayPanel::Update() {
    if (!player) return;
    // A frame of 0.02 s gives t 0.1. From 0.2 s upward t is held at 1, so a long frame cannot
    // carry a badge past its target.
    const float t = platform::math::Clamp01(5.0f * platform::Time::DeltaTime());
    // The sign of the offset picks the side: combo and opposite direction hide toward negative x,
    // high speed toward positive x.
    Slide(RectOf(comboMImage, kComboBadge), comboDefPos, player->combo >= 2, -kBadgeHiddenOffset, t);
    Slide(RectOf(highSpeedImage, kHighSpeedBadge), highSpeedDefPos, player->highSpeedCurrent > 0.1f,
          kBadgeHiddenOffset, t);
    Slide(RectOf(oppositeDirectionImage, kOppositeDirectionBadge), oppositeDirectionDefPos,
          player->opposideDirectionCurrent > 0.1f, -kBadgeHiddenOffset, t);
    // Outside a race session there is no mode to show.
    if (const TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance()) ShowModeElements(session->mode);
}

platform::RectTransform* TZ_UIGameplayPanel::RectOf(const platform::Ref<platform::Image>& badge, Badge slot) {
    const platform::Image* image = badge.Get();
    if (image == nullptr) return nullptr;
    BadgeRect& kept = badgeRects_[slot];
    // The kept RectTransform belongs to the earlier image, so it must be forgotten before the new
    // image is asked.
    if (kept.badge != image) {
        kept.badge = image;
        kept.rect.Forget();
    }
    return kept.rect.Get([image] { return image->GetComponent<platform::RectTransform>(); });
}

void TZ_UIGameplayPanel::ShowModeElements(TZ_GamePlayHandler::Mode mode) {
    if (timeAttackImage)
        SetActiveIfChanged(timeAttackImage->gameObject(), mode == TZ_GamePlayHandler::Mode::TimeAttack);
    if (bombSlider) SetActiveIfChanged(bombSlider->gameObject(), mode == TZ_GamePlayHandler::Mode::Bomb);
}

template <typename Format>
void TZ_UIGameplayPanel::ShowNumber(const platform::Ref<platform::Text>& label, Shown slot,
                                    std::optional<std::int64_t> digits, const platform::Culture& culture,
                                    Format&& format) {
    // Each label needs a slot of its own, since the slot remembers what that one label was last
    // given.
    platform::Text* text = label.Get();
    if (text == nullptr) return;
    ShownNumber& shown = shown_[slot];
    // The label's own text is checked too: what another writer put there is written over as before.
    if (digits && digits == shown.digits && &culture == shown.culture && text->textStamp() == shown.textStamp)
        return;
    // Also reached whenever digits is empty: two empty values would compare equal, so the test
    // above first asks for digits to be present.
    text->SetText(format());
    shown.digits = digits;
    shown.culture = &culture;
    // Read after SetText, so that the stamp stands for the text just written and a different one
    // next time means that someone else wrote to the label.
    shown.textStamp = text->textStamp();
}

void TZ_UIGameplayPanel::ShowFixed(const platform::Ref<platform::Text>& label, Shown slot, float value,
                                   int decimals, const platform::Culture& culture) {
    static constexpr std::array<std::string_view, 3> kFormats{"F0", "F1", "F2"};
    // The digits are compared at the shown precision: speeds of 87.1 and 87.2 with no decimals
    // both give 87, and the label is left alone.
    const std::optional<std::int64_t> digits = platform::NumberText::FixedPointDigits(value, decimals);
    // Known digits make the text Format would, without the value's exact expansion.
    ShowNumber(label, slot, digits, culture, [&] {
        return digits ? culture.FormatFixedPoint(*digits, decimals)
                      : culture.Format(value, kFormats.at(static_cast<std::size_t>(decimals)));
    });
}

void TZ_UIGameplayPanel::LateUpdate() {
    if (!player) return;
    // Taken anew each frame; ShowNumber compares its address, so a change to another culture
    // object rewrites the labels even when the numbers stand still.
    const platform::Culture& culture = platform::DeviceCalendar::CurrentCulture();
    const TZ_PlayerHandler& run = *player;
    ShowFixed(score, kScore, run.score, 0, culture);
    ShowFixed(speed, kSpeed, run.speed, 0, culture);
    ShowFixed(distance, kDistance, run.distance, 2, culture);
    ShowFixed(highSpeed, kHighSpeed, run.highSpeedCurrent, 1, culture);
    ShowFixed(oppositeDirection, kOppositeDirection, run.opposideDirectionCurrent, 1, culture);
    ShowFixed(timeLeft, kTimeLeft, run.timeLeft, 1, culture);
    ShowNumber(combo, kCombo, run.combo, culture, [&] { return culture.FormatInteger(run.combo); });
    const TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
    if (session != nullptr && session->mode == TZ_GamePlayHandler::Mode::Bomb && bombSlider) {
        // Scales health from 0 to 100 onto 0 to 1: 45 sets the slider to 0.45.
        bombSlider->SetValue(run.bombHealth / 100.0f);
    }
}

}  // namespace game
