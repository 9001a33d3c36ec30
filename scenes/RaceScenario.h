#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/PreferenceStore.h"
#include "race/TZ_GamePlayHandler.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace game {
class TZ_PlayerHandler;
}  // namespace game

namespace scenes {

// The folder of the JSON data assets that ship with the game.
std::filesystem::path ShippedAssetFolder();

// What a race world starts from. Unset choices keep what the store holds (car 0, one-way and the day
// scene in a new store).
struct RaceScenarioOptions {
    std::filesystem::path assetFolder = ShippedAssetFolder();  // data registered in memory shadows it
    std::unique_ptr<platform::PreferenceStore> preferences;    // an in-memory store when null
    std::uint64_t seed = platform::RandomSource::kDefaultSeed;
    std::optional<int> car;
    std::optional<int> mode;
    std::optional<std::string> scene;
};

// Hands the player's car to the autopilot, which keeps to the racing lines at `targetSpeed` km/h and
// brakes for traffic.
void EngageAutopilot(game::TZ_PlayerHandler& player, float targetSpeed);

// A race world built as the game builds it, shared by the benchmarks and the tests: a new engine set up
// for the game with the choices stored; LoadRace() then opens the race scene, whose session spawns the
// player's car, counts down and fills the road with traffic.
class RaceScenario {
  public:
    explicit RaceScenario(RaceScenarioOptions options = {});

    platform::Engine& engine() { return engine_; }
    // From its next spawn on, the player's car drives itself at `targetSpeed` km/h (EngageAutopilot).
    void DriveOnAutopilot(float targetSpeed);
    // Loads the selected race scene; it is open after the next frame. Returns its name.
    const std::string& LoadRace();
    const std::string& sceneName() const { return scene_; }

    // The open scene's session and the player's car; null before the scene opened or the car spawned.
    game::TZ_GamePlayHandler* session() const;
    game::TZ_PlayerHandler* player() const;

    void Step(double delta, int frames = 1);
    // Steps frames until the session reaches `phase`; false when no session got there within `maxFrames`.
    bool StepUntil(game::RacePhase phase, double delta, long long maxFrames);

  private:
    platform::Engine engine_;
    std::string scene_;
};

}  // namespace scenes
