#pragma once

#include "platform/engine/World.h"
#include "race/TZ_GamePlayHandler.h"
#include "scenes/ProjectSettings.h"
#include "scenes/RaceScene.h"

#include "tests/support/ScenarioTest.h"

#include <filesystem>
#include <utility>

namespace game {

namespace race_testing {

using test_support::kFrame;

// An engine set up as the game sets it up, with the given asset folder (the shipped assets by default).
class GameEngineTest : public test_support::ScenarioTest {
  protected:
    explicit GameEngineTest(std::filesystem::path assets = scenes::ShippedAssetFolder())
        : ScenarioTest(WithAssets(std::move(assets))) {}

  private:
    static scenes::RaceScenarioOptions WithAssets(std::filesystem::path assets) {
        scenes::RaceScenarioOptions options;
        options.assetFolder = std::move(assets);
        return options;
    }
};

// The shipped assets, ready to load a race scene.
using RaceSceneTest = GameEngineTest;

// Only a tuning asset (no catalogue, so no car spawns): run-state rules on a hand-made car.
class TuningOnlyTest : public GameEngineTest {
  protected:
    TuningOnlyTest() : GameEngineTest({}) {
        engine.Assets().RegisterData("TZ_VexaroProperties", R"({"trafficCarsLayer": "TrafficCar"})");
    }
};

}  // namespace race_testing

}  // namespace game
