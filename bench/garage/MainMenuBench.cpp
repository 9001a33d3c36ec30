// The main menu with a catalogue of 10 to 10,000 cars: its opening (loading the garage scene and running
// its first frame, which spawns one showroom car per catalogue entry and shows the stored one) and its
// leaving for a race (the race scene's load takes every showroom car down). The time per car should
// stay flat as the catalogue grows. Run by hand: build/default/bench/garage/main_menu_bench
#include "garage/TZ_MainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "scenes/GameSetup.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"
#include "scenes/RaceScene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The shipped car models, repeated: a long catalogue of cars the game can build.
constexpr std::array<const char*, 6> kModels = {"Aurex", "Volkan", "Zephra", "Korvane", "Pelion", "Tarsk"};

std::string Catalogue(long long cars) {
    std::string json = R"({"cars": [)";
    for (long long index = 0; index < cars; ++index) {
        if (index > 0) json += ',';
        json += R"({"vehicleName": "Car )" + std::to_string(index) + R"(", "playerCar": ")" +
                kModels[static_cast<std::size_t>(index) % kModels.size()] + R"(", "price": )" +
                std::to_string(index * 1000) + "}";
    }
    return json + "]}";
}

// A new engine set up as the game sets it up, with the long catalogue in place of the shipped one.
std::unique_ptr<platform::Engine> GameWith(const std::string& catalogue) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    auto engine = std::make_unique<platform::Engine>(
        platform::Engine::Options{.preferences = nullptr, .assetFolder = scenes::ShippedAssetFolder()});
    scenes::SetUpGame(*engine);
    if (!engine->Assets().RegisterData("TZ_PlayerCars", catalogue)) throw std::runtime_error("catalogue");
    return engine;
}

// Not inlined, so that callgrind can count them by name (--toggle-collect='*OpenMainMenu*').
[[gnu::noinline]] void OpenMainMenu(platform::Engine& engine) {
    engine.Scenes().LoadScene(scenes::kMainMenuScene);
    engine.Step(1.0 / 60.0);
}
[[gnu::noinline]] void LeaveMainMenu(platform::Engine& engine) {
    engine.Scenes().LoadScene(scenes::kDayRaceScene);
    engine.Step(1.0 / 60.0);
}

bool ShowsEveryCar(const platform::Engine& engine, long long cars) {
    const game::TZ_MainMenuHandler* showroom = game::TZ_MainMenuHandler::Instance();
    return &engine == &platform::Engine::Current() && showroom != nullptr &&
           showroom->createdCars.size() == static_cast<std::size_t>(cars);
}

void CountPerCar(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.counters["per_car"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MainMenuOpening(benchmark::State& state) {
    const std::string catalogue = Catalogue(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::Engine> engine = GameWith(catalogue);
        state.ResumeTiming();
        OpenMainMenu(*engine);
        state.PauseTiming();
        if (!ShowsEveryCar(*engine, state.range(0))) state.SkipWithError("a showroom car is missing");
        engine.reset();
        state.ResumeTiming();
    }
    CountPerCar(state);
}

void BM_MainMenuLeaving(benchmark::State& state) {
    const std::string catalogue = Catalogue(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::Engine> engine = GameWith(catalogue);
        OpenMainMenu(*engine);
        if (!ShowsEveryCar(*engine, state.range(0))) state.SkipWithError("a showroom car is missing");
        state.ResumeTiming();
        LeaveMainMenu(*engine);
        state.PauseTiming();
        if (game::TZ_MainMenuHandler::Instance() != nullptr) state.SkipWithError("the showroom stayed");
        engine.reset();
        state.ResumeTiming();
    }
    CountPerCar(state);
}

BENCHMARK(BM_MainMenuOpening)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_MainMenuLeaving)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
