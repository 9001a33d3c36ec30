#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/HoodCamera.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/ProjectSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace game {

namespace hud_testing {

inline constexpr double kFrame = 1.0 / 64.0;  // exact in binary: timed rules fall on known frames
inline constexpr int kFramesPerSecond = 64;

// An asset folder holding the clip list and a tuning asset with the given JSON text, one per process and
// tuning text (CTest runs the tests of a binary in parallel processes).
inline std::filesystem::path WriteAssets(std::string_view tuning) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("race_hud_" + std::to_string(::getpid()) + "_" +
                                                  std::to_string(std::hash<std::string_view>{}(tuning)));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "TZ_VexaroProperties.json") << tuning;
    std::ofstream(folder / "AudioClips.json") << R"([{"name": "click", "length": 0.15},
                                                    {"name": "near_miss_whoosh", "length": 0.5}])";
    return folder;
}

inline constexpr std::string_view kTuning =
    R"({"buttonClickAudioClip": "click", "nearMissAudioClip": "near_miss_whoosh", "trafficCarsLayer": "TrafficCar"})";

// A fresh engine with the project's layers and a tuning asset; no catalogue, so no car spawns.
class HudTest : public ::testing::Test {
  protected:
    explicit HudTest(std::string_view tuning = kTuning) : engine({nullptr, WriteAssets(tuning)}) {
        scenes::ApplyProjectSettings(engine);
        platform::Physics::SetGravity({0.0f, 0.0f, 0.0f});
    }

    void StepFrames(int count, double delta = kFrame) {
        for (int frame = 0; frame < count; ++frame) engine.Step(delta);
    }

    // A player's car reduced to what the HUD and the camera read: a floating body with the run state
    // and, when asked, a hood-camera marker.
    TZ_PlayerHandler& MakePlayer(bool withHoodMarker = true, bool withBody = true) {
        platform::GameObject& car = platform::GameObject::Create("Player Car");
        car.SetTag("Player");
        car.transform().SetPosition({0.0f, 1.0f, 0.0f});
        if (withBody) {
            car.AddComponent<platform::BoxCollider>();
            car.AddComponent<platform::RigidBody>();
        }
        if (withHoodMarker) {
            platform::GameObject& hood = platform::GameObject::Create("HoodCamera");
            hood.transform().SetParent(&car.transform(), false);
            hood.transform().SetLocalPosition({0.0f, 0.75f, 0.4f});
            hood.AddComponent<platform::HoodCamera>();
        }
        return car.AddComponent<TZ_PlayerHandler>();
    }

    void Spawn(TZ_PlayerHandler& player) { TZ_GamePlayHandler::OnPlayerSpawned().Raise(player); }
    void Die(TZ_PlayerHandler& player) { TZ_GamePlayHandler::OnPlayerDied().Raise(player, {1, 2, 3, 4}); }

    platform::LogCapture log;
    platform::Engine engine;
};

}  // namespace hud_testing

}  // namespace game
