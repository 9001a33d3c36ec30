#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include "bench/support/AllocationCounter.h"
#include <benchmark/benchmark.h>

// Engine frames of a scene of many components. Run by hand: build/default/bench/engine/engine_bench
// Each benchmark runs a fixed number of frames through Frame, so that callgrind counts them alone:
//   valgrind --tool=callgrind --toggle-collect='*Frame(platform::Engine&)*' engine_bench
// gives the instructions of the measured frames; divide by the iterations printed.
namespace {

constexpr int kFrames = 20000;

// Not inlined, so that callgrind can count the measured frames by name.
[[gnu::noinline]] void Frame(platform::Engine& engine) {
    engine.Step(1.0 / 60.0);
}

// A behaviour with per-frame hooks that do next to nothing, as most scene objects are.
class Idle : public platform::Behaviour {
  public:
    // DoNotOptimize keeps the compiler from dropping the increment.
    void Update() override { benchmark::DoNotOptimize(++updates); }
    void FixedUpdate() override { benchmark::DoNotOptimize(++steps); }
    int updates = 0;
    int steps = 0;
};

void FrameWithIdleBehaviours(benchmark::State& state) {
    platform::Engine engine({});
    for (int index = 0; index < state.range(0); ++index) {
        platform::GameObject::Create("idle").AddComponent<Idle>();
    }
    for (int warmUp = 0; warmUp < 10; ++warmUp) engine.Step(1.0 / 60.0);

    const bench::AllocationScope allocations;
    for (auto _ : state) Frame(engine);
    state.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                             static_cast<double>(state.iterations()));
}
BENCHMARK(FrameWithIdleBehaviours)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// A component with no frame hooks, as renderers, colliders and lights are.
class Passive : public platform::Behaviour {};

// A scene as the race's is: of every ten components one has frame hooks, the others none.
void FrameWithFewHookedComponents(benchmark::State& state) {
    platform::Engine engine({});
    for (int index = 0; index < state.range(0); ++index) {
        platform::GameObject& object = platform::GameObject::Create("object");
        if (index % 10 == 0) {
            object.AddComponent<Idle>();
        } else {
            object.AddComponent<Passive>();
        }
    }
    for (int warmUp = 0; warmUp < 10; ++warmUp) engine.Step(1.0 / 60.0);
    for (auto _ : state) Frame(engine);
}
BENCHMARK(FrameWithFewHookedComponents)->Arg(2240)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
