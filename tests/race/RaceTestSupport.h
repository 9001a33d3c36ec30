#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "race/TZ_GamePlayHandler.h"
#include "scenes/GameSetup.h"
#include "scenes/ProjectSettings.h"
#include "scenes/RaceScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace game {

namespace race_testing {

inline constexpr double kFrame = 1.0 / 64.0;  // exact in binary: timed rules fall on known frames

// An engine set up as the game sets it up, with the given asset folder.
class GameEngineTest : public ::testing::Test {
  protected:
    explicit GameEngineTest(std::filesystem::path assets) : engine({nullptr, std::move(assets)}) {
        scenes::SetUpGame(engine);
    }

    void StepFrames(int count, double delta = kFrame) {
        for (int frame = 0; frame < count; ++frame) engine.Step(delta);
    }

    platform::LogCapture log;
    platform::Engine engine;
};

// The shipped assets and a loaded race scene.
class RaceSceneTest : public GameEngineTest {
  protected:
    RaceSceneTest() : GameEngineTest(GAME_ASSET_DIR) {}

    TZ_GamePlayHandler& LoadRace(const char* scene = scenes::kDayRaceScene) {
        engine.Scenes().LoadScene(scene);
        engine.Step(kFrame);  // the scene activates at the end of this frame
        TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
        EXPECT_NE(session, nullptr);
        return *session;
    }
};

// Only a tuning asset (no catalogue, so no car spawns): run-state rules on a hand-made car.
class TuningOnlyTest : public GameEngineTest {
  protected:
    TuningOnlyTest() : GameEngineTest(WriteTuning()) {}

    static std::filesystem::path WriteTuning() {
        // One folder per process: CTest runs the tests of a binary in parallel processes.
        const auto folder =
            std::filesystem::temp_directory_path() / ("race_tuning_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "TZ_VexaroProperties.json") << R"({"trafficCarsLayer": "TrafficCar"})";
        return folder;
    }
};

}  // namespace race_testing

}  // namespace game
