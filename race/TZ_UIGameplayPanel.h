#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/KeptLookUp.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/TZ_GamePlayHandler.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Culture;
class RectTransform;
}  // namespace platform

namespace game {

class TZ_PlayerHandler;

// The race HUD: the run's numbers in the device's culture, three badges that slide in while their
// streak lasts (combo, high speed, opposite direction), the time-left badge in time attack and the
// bomb gauge in bomb mode. Live from the player's spawn until the player's death.
class TZ_UIGameplayPanel : public platform::Behaviour {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    void OnPlayerSpawned(TZ_PlayerHandler& spawned);
    void OnPlayerDied(TZ_PlayerHandler& died, const TZ_GamePlayHandler::Money& scores);

    // How far a hidden badge sits beside its shown position.
    static constexpr float kBadgeHiddenOffset = 500.0f;

    platform::Ref<TZ_PlayerHandler> player;
    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::Text> score;
    platform::Ref<platform::Text> timeLeft;
    platform::Ref<platform::Text> combo;
    platform::Ref<platform::Text> speed;
    platform::Ref<platform::Text> distance;
    platform::Ref<platform::Text> highSpeed;
    platform::Ref<platform::Text> oppositeDirection;
    platform::Ref<platform::Slider> bombSlider;
    platform::Ref<platform::Image> comboMImage;
    platform::Ref<platform::Image> highSpeedImage;
    platform::Ref<platform::Image> oppositeDirectionImage;
    platform::Vec2 comboDefPos{};
    platform::Vec2 highSpeedDefPos{};
    platform::Vec2 oppositeDirectionDefPos{};
    platform::Ref<platform::Image> timeAttackImage;

  private:
    // What a label was last given: its number is formatted and set again only when the digits it
    // shows, the culture or the label's text changed since.
    struct ShownNumber {
        std::optional<std::int64_t> digits;  // none: formatted whatever comes
        const platform::Culture* culture = nullptr;
        std::uint64_t textStamp = 0;  // the label's, after the write (see Text::textStamp)
    };
    enum Shown { kScore, kSpeed, kDistance, kHighSpeed, kOppositeDirection, kTimeLeft, kCombo, kShownCount };

    // A badge's RectTransform, asked for every frame: looked up again only when the scene changed or
    // another image took the badge's place.
    struct BadgeRect {
        const platform::Image* badge = nullptr;
        platform::KeptLookUp<platform::RectTransform> rect;
    };
    enum Badge { kComboBadge, kHighSpeedBadge, kOppositeDirectionBadge, kBadgeCount };

    platform::RectTransform* RectOf(const platform::Ref<platform::Image>& badge, Badge slot);
    void ShowModeElements(TZ_GamePlayHandler::Mode mode);
    // Shows the text of `digits` (see NumberText::FixedPointDigits), made by format(), on the label
    // unless it shows that already.
    template <typename Format>
    void ShowNumber(const platform::Ref<platform::Text>& label, Shown slot,
                    std::optional<std::int64_t> digits, const platform::Culture& culture, Format&& format);
    void ShowFixed(const platform::Ref<platform::Text>& label, Shown slot, float value, int decimals,
                   const platform::Culture& culture);

    std::array<ShownNumber, kShownCount> shown_;
    std::array<BadgeRect, kBadgeCount> badgeRects_;

    platform::SubscriptionId spawnedSubscription_ = 0;
    platform::SubscriptionId diedSubscription_ = 0;
};

}  // namespace game
