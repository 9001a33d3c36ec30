#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/Speedometer.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UICountDown.h"
#include "race/TZ_UIDynamicScoreDisplayer.h"
#include "race/TZ_UIGameplayPanel.h"
#include "scenes/RaceHud.h"
#include "scenes/RoadTemplates.h"

#include "tests/support/RaceTestSupport.h"
#include <gtest/gtest.h>

#include <cmath>

namespace game {

namespace {

// A race on the road with the session, the camera and a HUD of the test's settings, driven through
// its countdown.
class RaceHudTest : public race_testing::RaceSceneTest {
  protected:
    RaceHudTest() {
        // The builder holds a pointer to the fixture, so it sees the settings as they stand at
        // loading, and a second load would overwrite hud.
        engine.Scenes().AddToBuild("HudRace", [this] {
            platform::GameObject& spawn = platform::GameObject::Create("Spawn Point");
            spawn.transform().SetPosition({0.0f, 1.0f, 0.0f});
            platform::GameObject::Create("TZ_GamePlayHandler")
                .AddComponent<TZ_GamePlayHandler>()
                .spawnLocation = spawn.transform();
            scenes::BuildRaceRoad();
            hud = scenes::BuildRaceHud(settings);
        });
    }

    scenes::RaceHudSettings settings;
    scenes::RaceHud hud;
};

TEST_F(RaceHudTest, BuildsTheCameraAndAHudThatComesAliveWithTheSpawnedCar) {
    settings.popupLifeTime = 0.75f;
    settings.speedometerMaxRPM = 7000.0f;
    TZ_GamePlayHandler& session = LoadRace("HudRace");
    ASSERT_NE(hud.camera, nullptr);
    EXPECT_EQ(platform::Camera::Main(), hud.camera->GetComponent<platform::Camera>());
    EXPECT_EQ(hud.scorePopups->lifeTime, 0.75f);
    EXPECT_EQ(hud.speedometer->maxRPM, 7000.0f);
    EXPECT_FALSE(hud.panel->content->activeSelf()) << "hidden until the spawn";
    EXPECT_TRUE(hud.panel->comboMImage && hud.panel->highSpeedImage && hud.panel->oppositeDirectionImage &&
                hud.panel->timeAttackImage);

    // Six seconds of frames take the race through its countdown, so the session has its player and
    // has started.
    StepFrames(6 * 64);
    ASSERT_TRUE(session.player);
    const TZ_PlayerHandler& player = *session.player;
    EXPECT_TRUE(session.gameStarted);
    EXPECT_TRUE(hud.panel->content->activeSelf());
    EXPECT_EQ(hud.panel->player.Get(), &player);
    EXPECT_FALSE(hud.panel->bombSlider->gameObject().activeSelf()) << "one-way mode";
    EXPECT_FALSE(hud.panel->timeAttackImage->gameObject().activeSelf());
    EXPECT_FALSE(hud.panel->score->text().empty());

    // The camera chases the car and the needle has left its rest position.
    const platform::Vec3 car = player.transform().position();
    const platform::Vec3 camera = hud.camera->transform().position();
    EXPECT_NEAR(camera.x, car.x, 1e-3f);
    // The camera trails the car by 12 / 1.75, about 6.857 units along Z: with the car at 100 it is
    // expected near 93.143.
    EXPECT_NEAR(camera.z, car.z - 12.0f / 1.75f, 1e-3f);
    const float needle = hud.speedometer->needle->transform().eulerAngles().z;
    // The needle rests at 90 degrees. More than one degree of movement either way is enough, so
    // the check does not fix an exact reading.
    EXPECT_GT(std::abs(needle - 90.0f), 1.0f) << needle;
    for (const auto& slot : hud.scorePopups->scoreTexts) EXPECT_TRUE(slot);
}

// The badges the run does not call for wait beside the screen, whatever its shape: on a long phone the
// oncoming badge stood part way onto the screen at its left edge. (Where they stand when called for,
// the layout test checks on every screen shape.)
TEST_F(RaceHudTest, TheBadgesTheRunDoesNotCallForWaitBesideTheScreenOfAnyShape) {
    for (const platform::Vec2& screen : {platform::Vec2{1280.0f, 720.0f}, platform::Vec2{2400.0f, 1080.0f},
                                         platform::Vec2{1024.0f, 768.0f}}) {
        SCOPED_TRACE(screen.x);
        platform::Screen::Current().SetSize(screen);
        TZ_GamePlayHandler& session = LoadRace("HudRace");
        StepFrames(8 * 64);
        ASSERT_TRUE(session.player);
        const TZ_UIGameplayPanel& panel = *hud.panel;
        const auto onScreen = [&](const platform::Ref<platform::Image>& badge) {
            const platform::Rect area = badge->GetComponent<platform::RectTransform>()->screenRect();
            return area.max.x > 0.0f && area.min.x < screen.x;
        };
        for (const auto* badge : {&panel.comboMImage, &panel.highSpeedImage, &panel.oppositeDirectionImage})
            EXPECT_FALSE(onScreen(*badge)) << (*badge)->gameObject().name();
    }
    platform::Screen::Current().SetSize({1280.0f, 720.0f});
}

// The countdown counts the session's four seconds on its plate, a step a second, then clears the road.
TEST_F(RaceHudTest, TheCountdownCountsThreeTwoOneGoOverTheSessionsFourSeconds) {
    TZ_GamePlayHandler& session = LoadRace("HudRace");
    const platform::GameObject& countDown = hud.countDown->gameObject();
    const platform::Text& digits = *countDown.GetComponentInChildren<platform::Text>(true);
    const platform::GameObject& plate = countDown.transform().Find("Plate")->gameObject();
    struct Moment {
        int frame;  // since the scene opened, at 64 a second
        const char* shown;
    };
    const Moment moments[] = {{1, "3"},     {63, "3"},    {65, "2"}, {129, "1"},
                              {193, "GO!"}, {255, "GO!"}, {257, ""}};
    int frame = 0;
    for (const Moment& moment : moments) {
        StepFrames(moment.frame - frame);
        frame = moment.frame;
        EXPECT_EQ(digits.text(), moment.shown) << "frame " << frame;
        EXPECT_EQ(plate.activeSelf(), *moment.shown != '\0') << "frame " << frame;
    }
    EXPECT_TRUE(session.gameStarted) << "GO! has gone when the race starts";
}

}  // namespace

}  // namespace game
