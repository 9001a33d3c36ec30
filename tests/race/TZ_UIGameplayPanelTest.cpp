/*
 * Builds a small race HUD by hand and drives its panel with a player's spawn, death and changing
 * numbers. The panel shows its content from spawn to death, copies the player's values into labels
 * each frame, slides the streak badges in and out, and switches the time badge and bomb gauge by
 * the session's mode. Tests change the player's fields, step one or more frames of 1/64 s, then
 * read the labels, positions and active flags. The labels and the slider must be assigned before
 * the panel is activated, because it looks up badge images and their resting positions at that
 * moment.
 */
#include "platform/calendar/DeviceCalendar.h"
#include "platform/device/Device.h"
#include "platform/engine/FrameClock.h"
#include "platform/ui/RectTransform.h"
#include "race/TZ_UIGameplayPanel.h"

#include "tests/support/HudTestSupport.h"
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game {

namespace {

using hud_testing::kFramesPerSecond;
using platform::Vec2;

// Holds the panel and its content object. Neither a player nor a session exists until a test makes
// one, so the panel is also seen with nothing to show.
class TZ_UIGameplayPanelTest : public hud_testing::HudTest {
  protected:
    TZ_UIGameplayPanelTest() {
        platform::GameObject& canvas = platform::GameObject::Create("Canvas");
        content = &platform::GameObject::Create("Content");
        content->transform().SetParent(&canvas.transform(), false);
        // Starts hidden, so that content seen active later was switched on by the spawn.
        content->SetActive(false);
        auto label = [this](const char* name) -> platform::Text& {
            platform::GameObject& object = platform::GameObject::Create(name);
            object.transform().SetParent(&content->transform(), false);
            return object.AddComponent<platform::Text>();
        };
        // Badges: an image with the label on a child.
        auto badge = [this](const char* name, Vec2 at) -> platform::Text& {
            // The image and the position sit on the parent and the label on its child, because the
            // panel reaches a badge's image through the label's parent.
            platform::GameObject& object = platform::GameObject::Create(name);
            object.transform().SetParent(&content->transform(), false);
            object.AddComponent<platform::RectTransform>().SetAnchoredPosition(at);
            object.AddComponent<platform::Image>();
            platform::GameObject& text = platform::GameObject::Create(std::string(name) + "Text");
            text.transform().SetParent(&object.transform(), false);
            return text.AddComponent<platform::Text>();
        };
        platform::GameObject& gauge = platform::GameObject::Create("BombGauge");
        gauge.transform().SetParent(&content->transform(), false);

        // Fields are set before the panel wakes, as a scene sets them.
        platform::GameObject& holder = platform::GameObject::Create("Panel");
        holder.SetActive(false);
        panel = &holder.AddComponent<TZ_UIGameplayPanel>();
        panel->content = *content;
        panel->score = label("Score");
        panel->speed = label("Speed");
        panel->distance = label("Distance");
        panel->combo = badge("Combo", kComboAt);
        panel->highSpeed = badge("HighSpeed", kHighSpeedAt);
        panel->oppositeDirection = badge("Opposite", kOppositeAt);
        panel->timeLeft = badge("TimeLeft", {0.0f, 400.0f});
        panel->bombSlider = gauge.AddComponent<platform::Slider>();
        // Waking happens here, with every field filled in; the badges' current places become the
        // ones they return to.
        holder.SetActive(true);
    }

    static Vec2 BadgeAt(const platform::Ref<platform::Image>& badge) {
        return badge->GetComponent<platform::RectTransform>()->anchoredPosition();
    }

    // A session controller for the mode; it finds no catalogue, so it spawns nothing.
    void StartSession(TZ_GamePlayHandler::Mode mode) {
        // Stored before the controller is created, since the controller reads its mode from the
        // preferences as it starts.
        platform::Preferences().SetInt("SelectedModeIndex", static_cast<int>(mode));
        platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>();
    }

    // Combo and opposite direction rest on the left and leave to the left; high speed rests on the
    // right and leaves to the right. The heights differ between the two on the left, so mixing
    // them up would show.
    static constexpr Vec2 kComboAt{-700.0f, 250.0f};
    static constexpr Vec2 kHighSpeedAt{700.0f, 250.0f};
    static constexpr Vec2 kOppositeAt{-700.0f, 140.0f};

    platform::GameObject* content = nullptr;
    TZ_UIGameplayPanel* panel = nullptr;
};

// No frame is stepped here, so the images and positions must already be there once the panel has
// woken.
TEST_F(TZ_UIGameplayPanelTest, TakesEachLabelsBadgeAndItsShownPositionWhenCreated) {
    EXPECT_EQ(panel->comboMImage.Get(),
              panel->combo->transform().parent()->gameObject().GetComponent<platform::Image>());
    EXPECT_EQ(panel->comboDefPos, kComboAt);
    EXPECT_EQ(panel->highSpeedDefPos, kHighSpeedAt);
    EXPECT_EQ(panel->oppositeDirectionDefPos, kOppositeAt);
    ASSERT_TRUE(panel->timeAttackImage);
    EXPECT_EQ(panel->timeAttackImage->name(), "TimeLeft");
}

TEST_F(TZ_UIGameplayPanelTest, ShowsTheContentFromSpawnToDeathAndThenChangesNothing) {
    // Making a player is not enough: the panel stays empty through a frame until the spawn event
    // names that player.
    TZ_PlayerHandler& player = MakePlayer();
    StepFrames(1);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(panel->score->text(), "") << "nothing before the spawn";

    Spawn(player);
    EXPECT_TRUE(content->activeSelf());
    player.score = 1234.6f;
    StepFrames(1);
    // The label rounds to the nearest whole number, 1234.6 to 1235, and does not cut the fraction
    // off.
    EXPECT_EQ(panel->score->text(), "1235");

    const Vec2 badge = BadgeAt(panel->comboMImage);
    ASSERT_NE(badge, kComboAt) << "combo 0: the badge began to slide out";
    Die(player);
    EXPECT_FALSE(content->activeSelf());
    // The panel lets go of the player at death, which is why the new score and combo set below
    // reach neither label nor badge.
    EXPECT_FALSE(panel->player);
    player.score = 99.0f;
    player.combo = 5;
    StepFrames(10);
    EXPECT_EQ(panel->score->text(), "1235");
    EXPECT_EQ(BadgeAt(panel->comboMImage), badge) << "badges stay where they were";
}

TEST_F(TZ_UIGameplayPanelTest, DeathVibratesOnceOnAndroidOnly) {
    for (const auto platformKind :
         {platform::RuntimePlatform::LinuxPlayer, platform::RuntimePlatform::Android}) {
        platform::Device::SetPlatform(platformKind);
        // The count runs on across platforms, so the difference is compared. The second round also
        // has the same panel take up a new player after a death.
        const std::size_t before = platform::Device::VibrationCount();
        TZ_PlayerHandler& player = MakePlayer();
        Spawn(player);
        Die(player);
        EXPECT_EQ(platform::Device::VibrationCount() - before,
                  platformKind == platform::RuntimePlatform::Android ? 1u : 0u)
            << platform::ToString(platformKind);
    }
}

TEST_F(TZ_UIGameplayPanelTest, WritesTheNumbersInTheDevicesCulture) {
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    player.score = 2048.4f;
    player.speed = 187.6f;
    player.distance = 1.5f;
    // Exactly representable in binary, so it is a true half and shows the rounding away from zero
    // to 12.3. The 99.96 below carries over into another digit and becomes 100.0.
    player.highSpeedCurrent = 12.25f;
    player.opposideDirectionCurrent = 3.04f;
    player.timeLeft = 99.96f;
    player.combo = 12;

    struct Case {
        const char* culture;
        const char* distance;
        const char* highSpeed;
        const char* opposite;
        const char* timeLeft;
    };
    for (const Case& c :
         {Case{"en-US", "1.50", "12.3", "3.0", "100.0"}, Case{"de-DE", "1,50", "12,3", "3,0", "100,0"}}) {
        // In the second round the player's numbers are unchanged, so the comma appears only if a
        // change of culture alone makes the panel write its labels again.
        platform::DeviceCalendar::SetCurrentCulture(*platform::Culture::Find(c.culture));
        StepFrames(1);
        EXPECT_EQ(panel->score->text(), "2048") << c.culture;
        EXPECT_EQ(panel->speed->text(), "188") << c.culture;
        EXPECT_EQ(panel->distance->text(), c.distance) << c.culture;
        EXPECT_EQ(panel->highSpeed->text(), c.highSpeed) << c.culture;
        EXPECT_EQ(panel->oppositeDirection->text(), c.opposite) << c.culture;
        EXPECT_EQ(panel->timeLeft->text(), c.timeLeft) << c.culture;
        EXPECT_EQ(panel->combo->text(), "12") << c.culture;
    }
}

// A label is written when what it shows changes: its number's digits, the culture (above), or its own
// text, which another writer changed (or a new label took its place).
TEST_F(TZ_UIGameplayPanelTest, ALabelIsWrittenAgainWhenItsDigitsOrItsTextChanged) {
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* distance;
    };
    // The rows run in order on one label and each starts from the text the last one left. 1.234
    // and 1.2349 both show 1.23, 1.236 moves on to 1.24, and 0.125 is an exact half that must
    // become 0.13. -0.001 has to appear without a minus sign.
    const std::vector<Case> cases = {
        {"a first number", [&] { player.distance = 1.234f; }, "1.23"},
        {"a change the digits do not show", [&] { player.distance = 1.2349f; }, "1.23"},
        {"the next digit", [&] { player.distance = 1.236f; }, "1.24"},
        {"a half, which only formatting tells", [&] { player.distance = 0.125f; }, "0.13"},
        {"below zero, shown as zero", [&] { player.distance = -0.001f; }, "0.00"},
        {"another writer", [&] { panel->distance->SetText("X"); }, "0.00"},
        {"a new label in its place",
         [&] {
             // The new label starts without the number, which has not changed since the row
             // before. A panel that compared numbers alone would leave it blank.
             platform::Text& other =
                 platform::GameObject::Create("Distance 2").AddComponent<platform::Text>();
             panel->distance = other;
         },
         "0.00"},
        {"back up", [&] { player.distance = 14.0f; }, "14.00"},
    };
    for (const Case& c : cases) {
        c.act();
        StepFrames(1);
        EXPECT_EQ(panel->distance->text(), c.distance) << c.what;
    }
}

TEST_F(TZ_UIGameplayPanelTest, BadgesSlideInWhileTheirStreakLastsAndOutToTheirSide) {
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    struct Case {
        const char* name;
        // A pointer to member, so one loop can read three different fields of the panel.
        platform::Ref<platform::Image> TZ_UIGameplayPanel::*badge;
        Vec2 shown;
        float hiddenX;
    };
    const Case cases[] = {
        {"combo", &TZ_UIGameplayPanel::comboMImage, kComboAt, kComboAt.x - 500.0f},
        {"high speed", &TZ_UIGameplayPanel::highSpeedImage, kHighSpeedAt, kHighSpeedAt.x + 500.0f},
        {"opposite direction", &TZ_UIGameplayPanel::oppositeDirectionImage, kOppositeAt,
         kOppositeAt.x - 500.0f},
    };
    // Each frame leaves 59/64 of the remaining way. After 192 frames less than a thousandth of a
    // unit is left of 500, well within the 0.1 the checks allow.
    auto settle = [&] { StepFrames(3 * kFramesPerSecond); };

    // Below the thresholds (combo 1, streaks of 0.1 s) every badge leaves to its side.
    player.combo = 1;
    player.highSpeedCurrent = 0.1f;
    player.opposideDirectionCurrent = 0.1f;
    settle();
    for (const Case& c : cases) {
        EXPECT_NEAR(BadgeAt(panel->*c.badge).x, c.hiddenX, 0.1f) << c.name;
        EXPECT_EQ(BadgeAt(panel->*c.badge).y, c.shown.y) << c.name;
    }

    // One step above the values that hid the badges: combo 1 hides and 2 shows, a streak of 0.1 s
    // hides and 0.2 s shows.
    player.combo = 2;
    player.highSpeedCurrent = 0.2f;
    player.opposideDirectionCurrent = 0.2f;
    // Close to -1200 by now, so the first frame back covers 500 x 5/64, about 39 units. The start
    // is read and not assumed, because the slide only approaches its end.
    const float before = BadgeAt(panel->comboMImage).x;
    StepFrames(1);
    // t = 5 x 1/64 of the remaining way in one frame.
    EXPECT_FLOAT_EQ(BadgeAt(panel->comboMImage).x, before + (kComboAt.x - before) * 5.0f / 64.0f);
    settle();
    for (const Case& c : cases) EXPECT_NEAR(BadgeAt(panel->*c.badge).x, c.shown.x, 0.1f) << c.name;
}

TEST_F(TZ_UIGameplayPanelTest, AnImageSetAsABadgeDuringTheRunSlidesFromTheNextFrame) {
    platform::GameObject& other = platform::GameObject::Create("OtherCombo");
    other.transform().SetParent(&content->transform(), false);
    // Far from the combo badge's resting place, so the slide's start shows which image is being
    // moved.
    other.AddComponent<platform::RectTransform>().SetAnchoredPosition({-100.0f, 0.0f});
    platform::Image& image = other.AddComponent<platform::Image>();
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    // No streak, so the badge's target is the hidden place, 500 to the left of where the first
    // badge rested.
    player.combo = 0;
    StepFrames(5);

    // Nothing else in the scene changes: only the field does.
    const Vec2 left = BadgeAt(panel->comboMImage);
    panel->comboMImage = image;
    StepFrames(1);
    // The new image starts at its own -100 but heads for the hidden place of the badge it
    // replaced, -1200. That is 1100 to the left, and 5/64 of it is 85.9375, giving -185.9375.
    EXPECT_FLOAT_EQ(BadgeAt(panel->comboMImage).x, -100.0f + (kComboAt.x - 500.0f + 100.0f) * 5.0f / 64.0f);
    ASSERT_TRUE(panel->combo->transform().parent()->gameObject().GetComponent<platform::RectTransform>());
    // Reached through the combo label's parent, because the panel's field now names the new image.
    EXPECT_EQ(panel->combo->transform()
                  .parent()
                  ->gameObject()
                  .GetComponent<platform::RectTransform>()
                  ->anchoredPosition(),
              left)
        << "the badge it replaced stays where it was";
}

TEST_F(TZ_UIGameplayPanelTest, WhilePausedBadgesHoldAndTextsStillRefresh) {
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    player.combo = 3;
    StepFrames(4);
    const Vec2 held = BadgeAt(panel->comboMImage);

    platform::Time::SetTimeScale(0.0f);
    // With time running this would send the badge out at once, so a badge that holds its place
    // shows that the slide follows scaled time. The score changes along with it to show that the
    // labels do not.
    player.combo = 0;
    player.score = 77.0f;
    StepFrames(10);
    EXPECT_EQ(BadgeAt(panel->comboMImage), held);
    EXPECT_EQ(panel->score->text(), "77");
}

TEST_F(TZ_UIGameplayPanelTest, ModeElementsShowOnlyInTheirMode) {
    struct Case {
        TZ_GamePlayHandler::Mode mode;
        bool timeBadge;
        bool bombGauge;
    };
    const Case cases[] = {{TZ_GamePlayHandler::Mode::OneWay, false, false},
                          {TZ_GamePlayHandler::Mode::TwoWay, false, false},
                          {TZ_GamePlayHandler::Mode::TimeAttack, true, false},
                          {TZ_GamePlayHandler::Mode::Bomb, false, true}};
    TZ_PlayerHandler& player = MakePlayer();
    Spawn(player);
    StartSession(TZ_GamePlayHandler::Mode::OneWay);
    player.bombHealth = 40.0f;
    for (const Case& c : cases) {
        // Changed on the running session and not through the preferences, so the panel has to look
        // at the mode again in the next frame. Going from TimeAttack to Bomb also checks that the
        // time badge is hidden again.
        TZ_GamePlayHandler::Instance()->mode = c.mode;
        StepFrames(1);
        EXPECT_EQ(panel->timeAttackImage->gameObject().activeSelf(), c.timeBadge) << static_cast<int>(c.mode);
        EXPECT_EQ(panel->bombSlider->gameObject().activeSelf(), c.bombGauge) << static_cast<int>(c.mode);
    }
    // The last row leaves the session in bomb mode, where a charge of 40 out of 100 fills the
    // gauge to 0.4.
    EXPECT_FLOAT_EQ(panel->bombSlider->value(), 0.4f) << "the gauge reads the bomb's charge in bomb mode";
}

}  // namespace

}  // namespace game
