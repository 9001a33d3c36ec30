#include "platform/device/Input.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/SceneRenderer.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RaceScene.h"

#include "tests/app/WindowTestSupport.h"

namespace window_test {
namespace {

using platform::Vec2;
using platform::Vec3;

class RaceFrameTest : public WindowFixture {
  protected:
    // Through the countdown, then a few seconds at full throttle.
    void Race(const char* scene) {
        engine_->Scenes().LoadScene(scene);
        Frames(240);
        platform::Input::PressKey(platform::Key::UpArrow);
        Frames(180);
        platform::Input::ReleaseKey(platform::Key::UpArrow);
        Frames(1);
    }

    static platform::Rect ScreenRect(const char* object) {
        const platform::GameObject* found = platform::GameObject::Find(object);
        EXPECT_NE(found, nullptr) << object;
        return found != nullptr ? found->GetComponent<platform::RectTransform>()->screenRect()
                                : platform::Rect{};
    }
};

bool LooksLikeAsphalt(Rgb colour) {
    const float spread = std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b});
    return spread < 25.0f && colour.luminance() > 15.0f && colour.luminance() < 120.0f;
}

TEST_F(RaceFrameTest, TheDayRaceShowsTheRoadAheadThePlayerCarAndTheHud) {
    Race(scenes::kDayRaceScene);
    const platform::GameObject* car = platform::GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    const platform::Picture frame = Shoot("race_day");

    // The car's body, in its paint, in front of the camera.
    ExpectBodyPaintOnScreen(frame, *car);

    // The road where the camera looks: grey asphalt across the lanes beyond the car, and the sky above
    // the horizon.
    const Vec3 ahead = car->transform().position() + Vec3{0.0f, 0.0f, 60.0f};
    int asphalt = 0;
    for (const float x : {-4.0f, 0.0f, 4.0f}) {
        asphalt += LooksLikeAsphalt(Mean(frame, Around(OnScreen({x, 0.0f, ahead.z}), 2.0f))) ? 1 : 0;
    }
    EXPECT_GE(asphalt, 2) << "most of the lanes ahead are free asphalt";
    const Rgb sky = Mean(frame, Around(OnScreen(ahead + Vec3{0.0f, 40.0f, 400.0f}), 3.0f));
    EXPECT_GT(sky.b, sky.r + 30.0f) << "a blue day sky";

    // The score label is drawn inside its rectangle, and nowhere else.
    auto* score = platform::GameObject::Find("ScoreText")->GetComponent<platform::Text>();
    const std::string shown = score->text();
    EXPECT_FALSE(shown.empty());
    score->SetText("");
    const platform::Picture withoutScore = Shoot("race_day_without_score");
    score->SetText(shown);
    ExpectChangeOnlyInside(frame, withoutScore, ScreenRect("ScoreText"), 0.03f);

    // The speedometer's dial (a dark glass) and needle are drawn inside the dial's rectangle (the needle
    // stays inside it).
    auto* dial = platform::GameObject::Find("Speedometer")->GetComponent<platform::Image>();
    auto* needle = platform::GameObject::Find("Needle")->GetComponent<platform::Image>();
    dial->SetEnabled(false);
    needle->SetEnabled(false);
    const platform::Picture withoutSpeedometer = Shoot("race_day_without_speedometer");
    dial->SetEnabled(true);
    needle->SetEnabled(true);
    ExpectChangeOnlyInside(frame, withoutSpeedometer, ScreenRect("Speedometer"), 0.9f, 8);
}

TEST_F(RaceFrameTest, NightIsDarkerThanDay) {
    Race(scenes::kDayRaceScene);
    const Rgb day = Mean(Shoot("race_day_start"));
    Race(scenes::kNightRaceScene);
    const platform::Picture frame = Shoot("race_night");
    const Rgb night = Mean(frame);
    EXPECT_LT(night.luminance(), 0.5f * day.luminance());
    EXPECT_EQ(window_->scene().shadedLights(), platform::SceneRenderer::kMaxLights)
        << "lamps and beams at High";
    platform::QualitySettings::SetQualityLevel(0);
    window_->DrawFrame();
    EXPECT_EQ(window_->scene().shadedLights(), platform::SceneRenderer::LightBudget(0));
    // The low beams light the road in front of the car.
    const platform::GameObject* car = platform::GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    const Vec3 lit = car->transform().position() + Vec3{0.0f, 0.0f, 12.0f};
    const Vec3 dark = car->transform().position() + Vec3{0.0f, 0.0f, 150.0f};
    EXPECT_GT(Mean(frame, Around(OnScreen({lit.x, 0.0f, lit.z}), 2.0f)).luminance(),
              Mean(frame, Around(OnScreen({dark.x, 0.0f, dark.z}), 2.0f)).luminance() + 5.0f);
}

// The bomb's charge reads by day: the charged part of the gauge stands out from the part it has lost
// (at least the 3:1 that a part of a control needs), as a gauge the player reads, not as a control
// switched off, which would be drawn greyed and see-through over the sky.
TEST_F(RaceFrameTest, TheBombGaugeShowsItsChargeByDay) {
    platform::Preferences().SetInt("SelectedModeIndex", 3);  // bomb
    Race(scenes::kDayRaceScene);
    platform::GameObject* car = platform::GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    car->GetComponent<game::TZ_PlayerHandler>()->bombHealth = 50.0f;
    Frames(1);
    const platform::Picture frame = Shoot("race_day_bomb_gauge");
    const platform::Rect gauge = ScreenRect("BombGauge");
    const auto part = [&](float from, float to) {
        const Rgb mean =
            Mean(frame, {{gauge.min.x + gauge.size().x * from, gauge.min.y + gauge.size().y * 0.25f},
                         {gauge.min.x + gauge.size().x * to, gauge.max.y - gauge.size().y * 0.25f}});
        return platform::Color{mean.r / 255.0f, mean.g / 255.0f, mean.b / 255.0f, 1.0f};
    };
    const platform::Color charged = part(0.1f, 0.4f);
    const platform::Color spent = part(0.6f, 0.9f);
    EXPECT_GE(platform::ContrastRatio(charged, spent), 3.0f)
        << "charged " << charged.r << " " << charged.g << " " << charged.b << ", spent " << spent.r << " "
        << spent.g << " " << spent.b;
}

}  // namespace
}  // namespace window_test
