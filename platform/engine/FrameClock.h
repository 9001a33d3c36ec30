#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks, advanced once per frame from the real-time delta handed to Engine::Step.
struct FrameClock {
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    double timeScale = 1.0;
    double deltaTime = 0.0;          // game delta of this frame: min(real, 1/3 s) * time scale
    double unscaledDeltaTime = 0.0;  // real delta of this frame
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double levelLoadGameTime = 0.0;  // game time at the last scene load
    double fixedAccumulator = 0.0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsSteps = 0;
    bool inPhysicsStep = false;
    bool atEndOfFrame = false;
    int targetFrameRate = -1;  // -1: as fast as the platform allows
};

// Read access to the current engine's clocks for game code. Inside a physics step DeltaTime is the
// fixed step, as everywhere physics code expects.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return static_cast<float>(FrameClock::kFixedDeltaTime); }
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values count as 0
    static float GameTime();
    static float UnscaledTime();
    static float TimeSinceLevelLoad();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static std::uint64_t FrameCount();
};

}  // namespace platform
