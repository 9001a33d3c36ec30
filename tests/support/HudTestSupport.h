/*
 * Gives HUD and camera tests a small engine without a race scene: a fixture that registers tuning
 * and clip data, applies the project settings and turns gravity off. A test builds a bare player
 * car with MakePlayer(), announces it with Spawn() or Die(), and advances time with StepFrames().
 * Those two raise the game's own events directly, so listeners react without a real spawn or
 * crash.
 */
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

#include "tests/support/ScenarioTest.h"
#include <gtest/gtest.h>

#include <string_view>

namespace game {

namespace hud_testing {

using test_support::kFrame;
using test_support::kFramesPerSecond;

// The names must match the clip names in kTuning below.
inline constexpr std::string_view kClipList = R"([{"name": "click", "length": 0.15},
                                                  {"name": "near_miss_whoosh", "length": 0.5}])";

inline constexpr std::string_view kTuning =
    R"({"buttonClickAudioClip": "click", "nearMissAudioClip": "near_miss_whoosh", "trafficCarsLayer": "TrafficCar"})";

// A fresh engine with the project's layers and a tuning asset; no catalogue, so no car spawns.
class HudTest : public ::testing::Test {
  protected:
    // A derived fixture can pass other tuning text. The engine member already exists when this
    // body runs, so the data can be registered here.
    explicit HudTest(std::string_view tuning = kTuning) {
        test_support::PinDevice();
        engine.Assets().RegisterData("TZ_VexaroProperties", tuning);
        engine.Assets().RegisterData("AudioClips", kClipList);
        scenes::ApplyProjectSettings(engine);
        // Without gravity the car stays at height 1, where MakePlayer() puts it.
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
            // Relative to the car: with the car at (0, 1, 0) the marker sits at (0, 1.75, 0.4).
            hood.transform().SetLocalPosition({0.0f, 0.75f, 0.4f});
            hood.AddComponent<platform::HoodCamera>();
        }
        // Added last, when the body and the marker are already in place.
        return car.AddComponent<TZ_PlayerHandler>();
    }

    void Spawn(TZ_PlayerHandler& player) { TZ_GamePlayHandler::OnPlayerSpawned().Raise(player); }
    void Die(TZ_PlayerHandler& player) { TZ_GamePlayHandler::OnPlayerDied().Raise(player, {1, 2, 3, 4}); }

    // Declared before the engine, so it captures messages from the engine's construction and is
    // destroyed after it.
    platform::LogCapture log;
    platform::Engine engine{{}};
};

}  // namespace hud_testing

}  // namespace game
