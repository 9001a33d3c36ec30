// The main menu drawn at 1280x720, the game's busiest canvases: the showroom with its buttons,
// arrows, offers and labels, and on a first visit the daily reward popup over it (cards with their
// icons, the shaken full-reward button). Each iteration is one frame at 60 frames per second; the
// counters give the canvases' share of it and the quads they drew. Run by hand on a virtual display:
//   cmake/RunWithXvfb.sh build/default/bench/window/window_bench --benchmark_filter=MainMenu
// For instruction counts of the canvas drawing alone:
//   cmake/RunWithXvfb.sh valgrind --tool=callgrind --toggle-collect='platform::CanvasRenderer::Draw*'
//     build/default/bench/window/window_bench --benchmark_filter=MainMenu/1 (one command line)
#include "game/TZ_API.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/Application.h"
#include "platform/store/PreferenceStore.h"
#include "platform/window/CanvasRenderer.h"
#include "platform/window/SdlWindow.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;  // the showroom camera glides into its orbit

struct RenderedMenu {
    explicit RenderedMenu(bool dailyReward) : engine(scenario.engine()) {
        std::string error;
        window =
            platform::SdlWindow::Open({.width = 1280, .height = 720, .vsync = false, .sound = false}, error);
        if (!window) throw std::runtime_error("no window: " + error);
        if (!dailyReward) {
            // Today's reward was claimed an hour ago, at noon: the popup stays closed.
            platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
            platform::Preferences().SetString(game::DailyRewardCarousel::kTimeKey,
                                              platform::DeviceCalendar::CurrentCulture().FormatDateTime(
                                                  platform::DeviceCalendar::Clock().Now().AddHours(-1)));
            platform::Preferences().SetInt(game::DailyRewardCarousel::kOpenedKey, 1);
        }
        engine.Scenes().LoadScene(scenes::kMainMenuScene);
        engine.Step(kFrame);
        // Frames as fast as they come (the showroom asks for 60 per second when it wakes).
        platform::Application::SetTargetFrameRate(100000);
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            window->ProcessInput();
            engine.Step(kFrame);
            window->Present();
        }
    }

    scenes::RaceScenario scenario;
    platform::Engine& engine;
    std::unique_ptr<platform::SdlWindow> window;
};

// The argument: 1 with the daily reward popup open, 0 without.
void BM_MainMenuFrame(benchmark::State& state) {
    RenderedMenu menu(state.range(0) != 0);
    Clock::duration frame{};
    for (auto _ : state) {
        menu.window->ProcessInput();
        const auto start = Clock::now();
        menu.engine.Step(kFrame);
        menu.window->Present();
        frame += Clock::now() - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(frame).count() / frames;
    state.counters["fps"] = 1000.0 / (std::chrono::duration<double, std::milli>(frame).count() / frames);
    state.counters["ui_quads"] = menu.window->canvas().drawnQuads();
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
