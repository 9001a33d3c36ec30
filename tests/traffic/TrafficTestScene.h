#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_GamePlayHandler.h"
#include "scenes/ProjectSettings.h"
#include "scenes/TrafficTemplates.h"

#include "tests/support/ScenarioTest.h"

#include <cstdint>

namespace game {

namespace traffic_test {

// What a race scene gives the traffic: the project's layers, the traffic templates, a session
// controller whose `gameStarted` and `mode` the test sets (disabled, so that it spawns no player
// and runs no countdown) and a main camera.
struct TrafficScene {
    explicit TrafficScene(std::uint64_t seed = platform::RandomSource::kDefaultSeed)
        : engine({nullptr, {}, seed}) {
        test_support::PinDevice();
        engine.Assets().RegisterData("TZ_VexaroProperties", R"({"trafficCarsLayer": "TrafficCar"})");
        scenes::ApplyProjectSettings(engine);
        scenes::RegisterTrafficTemplates(engine);
        auto& controller =
            platform::GameObject::Create("TZ_GamePlayHandler").AddComponent<TZ_GamePlayHandler>();
        controller.SetEnabled(false);
        controller.gameStarted = false;
        controller.mode = TZ_GamePlayHandler::Mode::OneWay;
        session = controller;
        platform::GameObject& view = platform::GameObject::Create("Main Camera");
        view.SetTag("MainCamera");
        camera = view.AddComponent<platform::Camera>();
        // The race camera's component marks the object the floating origin moves; switched off, it
        // leaves the view where the test puts it.
        view.AddComponent<TZ_CarCamera>().SetEnabled(false);
    }

    void StepPhysics(int steps = 1) {
        for (int step = 0; step < steps; ++step) engine.Step(platform::FrameClock::kFixedDeltaTime);
    }
    void SetCameraZ(float z) { camera->transform().SetPosition({0.0f, 3.0f, z}); }

    platform::Engine engine;
    platform::Ref<TZ_GamePlayHandler> session;
    platform::Ref<platform::Camera> camera;
};

}  // namespace traffic_test

}  // namespace game
