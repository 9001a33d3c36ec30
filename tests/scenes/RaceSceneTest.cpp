/*
 * Loads scenes of the build list and checks that they are put together for play: the day and night
 * races with spawn point, crash screen, light, road, traffic and camera, and the boot and menu
 * scenes at their fixed indices. One test also runs a race until the car has spawned and traffic
 * lies ahead of it. The shared ScenarioTest fixture supplies the engine, the loading of a race and
 * the scenario that reports its phase and its player.
 */
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "race/CrashedController.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RaceScene.h"
#include "traffic/TZ_RoadPooling.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/support/ScenarioTest.h"

#include <string>
#include <utility>

namespace scenes {
namespace {

using test_support::kFrame;
using RaceSceneTest = test_support::ScenarioTest;

TEST_F(RaceSceneTest, EachRaceSceneOfTheBuildListIsWiredForARace) {
    struct Case {
        const char* scene;
        game::DayOrNight dayOrNight;
        const char* light;
    };
    for (const Case& c : {Case{kDayRaceScene, game::DayOrNight::Day, "Sun"},
                          Case{kNightRaceScene, game::DayOrNight::Night, "Moon"}}) {
        SCOPED_TRACE(c.scene);
        game::TZ_GamePlayHandler& session = LoadRace(c.scene);
        EXPECT_EQ(engine.Scenes().ActiveScene().name, c.scene);
        EXPECT_EQ(session.dayOrNight, c.dayOrNight);
        ASSERT_TRUE(session.spawnLocation);
        EXPECT_EQ(session.spawnLocation->gameObject().name(), "Spawn Point");
        ASSERT_TRUE(session.crashedUIPrefab) << "the crash screen template";
        EXPECT_NE(session.crashedUIPrefab->GetComponentInChildren<game::CrashedController>(true), nullptr);
        // Both races are loaded in turn into the same engine, so after the second load this also
        // shows that the day scene's Sun is not what the search finds.
        const platform::Light* light = platform::FindObjectOfType<platform::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->gameObject().name(), c.light);
        EXPECT_NE(game::TZ_RoadPooling::Instance(), nullptr);
        EXPECT_NE(game::TZ_TrafficPooling::Instance(), nullptr);
        EXPECT_NE(platform::FindObjectOfType<game::TZ_CarCamera>(), nullptr);
        EXPECT_NE(platform::Camera::Main(), nullptr);
    }
}

TEST_F(RaceSceneTest, TheRaceSpawnsTheCarAndFillsTheRoadAheadWithTraffic) {
    game::TZ_GamePlayHandler& session = LoadRace();
    // Waits five seconds of frames at most, so a race that does not reach its racing phase fails
    // here and cannot hang the test.
    ASSERT_TRUE(scenario.StepUntil(game::RacePhase::Racing, kFrame, 5 * test_support::kFramesPerSecond));
    const game::TZ_PlayerHandler* player = scenario.player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(session.player.Get(), player);
    // The pool places its cars once the camera has left their parking place 100 m behind.
    for (int frame = 0;
         frame < 30 * test_support::kFramesPerSecond && player->transform().position().z < 150.0f; ++frame) {
        engine.Step(kFrame);
    }
    const float playerZ = player->transform().position().z;
    // The loop above ends either at z 150 or after 30 s of frames; this check tells the two apart
    // before traffic is counted.
    ASSERT_GE(playerZ, 150.0f) << "the car rolls on at the race's minimum speed";
    int ahead = 0;
    for (const auto& car : game::TZ_TrafficPooling::Instance()->_trafficCars) {
        // Cars the pool holds inactive and cars the player has already passed are left out; empty
        // slots are skipped first.
        if (car && car->gameObject().activeInHierarchy() && car->transform().position().z > playerZ) ++ahead;
    }
    EXPECT_GE(ahead, 5) << "traffic cars on the road ahead";
}

TEST_F(RaceSceneTest, TheBootAndMainMenuScenesHoldTheirIndices) {
    // Loading by number must give the right name, and the scene must report that same number. A
    // scene inserted ahead of either one in the build list would break this.
    for (const auto& [index, name] : {std::pair{0, "Boot"}, std::pair{1, "CarMainMenu"}}) {
        engine.Scenes().LoadScene(index);
        engine.Step(kFrame);
        EXPECT_EQ(engine.Scenes().ActiveScene().name, name);
        EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, index);
    }
}

}  // namespace
}  // namespace scenes
