// A rendered race frame at 1280x720 by quality level (0 Low, 1 Medium, 2 High): the day race with the
// full traffic, the player's car on the autopilot, drawn through the window. Each iteration is one
// frame at 60 frames per second of game time; the counters split it into game code, physics and
// drawing (the scene, the canvases and the buffer swap) and count the shapes drawn and the lights
// shaded. Run by hand on a virtual display with Mesa's software renderer:
//   cmake/RunWithXvfb.sh build/default/bench/window/window_bench
// With LP_NUM_THREADS=0 in front the renderer rasterises on the benchmark's own thread, so the CPU
// column is the whole frame's work, which a busy machine disturbs far less than the wall clock.
#include "platform/engine/Application.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SdlWindow.h"
#include "scenes/RaceScenario.h"

#include "bench/support/PhysicsStopwatch.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 600;         // the countdown and the first seconds of the run
constexpr float kAutopilotSpeed = 170.0f;  // km/h, as the headless race drives

struct RenderedRace {
    RenderedRace() : engine(scenario.engine()), physics(engine) {
        std::string error;
        window =
            platform::SdlWindow::Open({.width = 1280, .height = 720, .vsync = false, .sound = false}, error);
        if (!window) throw std::runtime_error("no window: " + error);
        // Frames as fast as they come: the benchmark measures them, the display does not pace them.
        platform::Application::SetTargetFrameRate(100000);
        scenario.DriveOnAutopilot(kAutopilotSpeed);
        scenario.LoadRace();
        for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame();
    }

    void Frame() {
        window->ProcessInput();
        engine.Step(kFrame);
        window->Present();
    }

    scenes::RaceScenario scenario;
    platform::Engine& engine;
    bench::PhysicsStopwatch physics;
    std::unique_ptr<platform::SdlWindow> window;
};

// The argument is the quality level, which sets the lights shaded besides the sun.
void BM_RenderedRaceFrame(benchmark::State& state) {
    RenderedRace race;
    platform::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    race.physics.Reset();
    Clock::duration step{};
    Clock::duration drawing{};
    for (auto _ : state) {
        race.window->ProcessInput();
        const auto start = Clock::now();
        race.engine.Step(kFrame);
        const auto stepped = Clock::now();
        race.window->Present();
        drawing += Clock::now() - stepped;
        step += stepped - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    const auto ms = [frames](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / frames;
    };
    state.counters["game_ms"] = ms(step - race.physics.total());
    state.counters["physics_ms"] = ms(race.physics.total());
    state.counters["drawing_ms"] = ms(drawing);
    state.counters["fps"] = 1000.0 / ms(step + drawing);
    state.counters["parts"] = race.window->scene().drawnParts();
    state.counters["lights"] = race.window->scene().shadedLights();
}
BENCHMARK(BM_RenderedRaceFrame)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
