/*
 * Loads scenes of the build list and checks what they put into the world, from the wiring of a
 * race to its traffic and near-miss sounds. Where a check needs time to pass, the engine is
 * advanced in steps of kFrame, under a frame limit so that a stalled race ends in a failed
 * assertion. In the sound test a listener gathers data inside each step while the loop around it
 * records the emitters between steps; both work on the same local containers, which are compared
 * at the end.
 */
#include "game/TZ_CreateAudioSource.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "race/CrashedController.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIDynamicScoreDisplayer.h"
#include "scenes/RaceScene.h"
#include "traffic/TZ_RoadPooling.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/support/ScenarioTest.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    ASSERT_GE(playerZ, 150.0f) << "the car rolls on at the race's minimum speed";
    int ahead = 0;
    for (const auto& car : game::TZ_TrafficPooling::Instance()->_trafficCars) {
        // Empty slots, inactive cars and cars level with or behind the player do not count.
        if (car && car->gameObject().activeInHierarchy() && car->transform().position().z > playerZ) ++ahead;
    }
    EXPECT_GE(ahead, 5) << "traffic cars on the road ahead";
}

TEST_F(RaceSceneTest, TheBootAndMainMenuScenesHoldTheirIndices) {
    for (const auto& [index, name] : {std::pair{0, "Boot"}, std::pair{1, "CarMainMenu"}}) {
        engine.Scenes().LoadScene(index);
        engine.Step(kFrame);
        EXPECT_EQ(engine.Scenes().ActiveScene().name, name);
        EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, index);
    }
}

// Every near miss of a race sounds its clip from the start on an emitter that was not sounding; the
// emitters stay and play again, so the race uses only as many as ever sound at once.
TEST_F(RaceSceneTest, EveryNearMissSoundsOnAnEmitterThatWasSilentAndTheEmittersAreKept) {
    scenario.DriveOnAutopilot(170.0f);
    LoadRace();
    const auto* popups = platform::FindObjectOfType<game::TZ_UIDynamicScoreDisplayer>();
    ASSERT_NE(popups, nullptr);
    // Refreshed only after a step, so the listener reads last frame's state during the next one.
    // An emitter not seen before is inserted as false and so counts as silent.
    std::map<const platform::AudioSource*, bool> soundingBefore;  // at the end of the last frame
    // Held as Ref rather than raw pointers, so that the final check can ask whether each emitter
    // still exists.
    std::vector<platform::Ref<platform::AudioSource>> used;
    // Catches two near misses in one frame sharing an emitter: soundingBefore would still call it
    // silent for the second.
    std::vector<const platform::AudioSource*> takenThisFrame;
    int nearMisses = 0;
    int startedSilent = 0;
    // Reads nearMissSound during the event, so it relies on the displayer having started this
    // miss's sound before this listener runs.
    platform::SubscriptionId subscription =
        game::TZ_PlayerHandler::OnNearMiss().Subscribe([&](game::TZ_PlayerHandler&, int, game::Side) {
            ++nearMisses;
            platform::AudioSource* sound = popups->nearMissSound.Get();
            // The miss is already counted here, so one without a sound leaves startedSilent short
            // of nearMisses.
            if (sound == nullptr) return;
            const bool silent =
                !soundingBefore[sound] &&
                std::find(takenThisFrame.begin(), takenThisFrame.end(), sound) == takenThisFrame.end();
            if (silent && sound->isPlaying() && sound->time() == 0.0f) ++startedSilent;
            takenThisFrame.push_back(sound);
            if (std::find(used.begin(), used.end(), sound) == used.end()) used.emplace_back(*sound);
        });
    std::size_t mostSounding = 0;
    for (int frame = 0; frame < 60 * test_support::kFramesPerSecond; ++frame) {
        takenThisFrame.clear();
        engine.Step(kFrame);
        const platform::Transform* container =
            popups->transform().Find(game::TZ_CreateAudioSource::kContainerName);
        if (container == nullptr) continue;
        std::size_t sounding = 0;
        for (const platform::Transform* emitter : container->children()) {
            const auto* sound = emitter->gameObject().GetComponent<platform::AudioSource>();
            soundingBefore[sound] = sound->isPlaying();
            if (sound->isPlaying()) ++sounding;
        }
        mostSounding = std::max(mostSounding, sounding);
    }
    // The listener captures locals by reference, so it has to go before the assertions below,
    // which can leave the test early.
    game::TZ_PlayerHandler::OnNearMiss().Unsubscribe(subscription);

    // Without enough misses the next comparison would prove little: 0 equals 0.
    ASSERT_GT(nearMisses, 20) << "a minute on the autopilot passes many cars";
    EXPECT_EQ(startedSilent, nearMisses) << "each from the start, on an emitter that was silent";
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](const auto& sound) { return bool(sound); }))
        << "the emitters are kept";
    // If at most three emitters sounded at the end of any frame, exactly three distinct ones may
    // have been used; a fourth would mean that a silent one was passed over.
    EXPECT_EQ(used.size(), mostSounding);
    EXPECT_LT(used.size(), static_cast<std::size_t>(nearMisses));
}

}  // namespace
}  // namespace scenes
