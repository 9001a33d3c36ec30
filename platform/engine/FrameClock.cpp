/*
 * Answers time queries by reading the current engine's FrameClock afresh on each call, so nothing
 * is cached here and a call without an engine throws. Values are kept as doubles and most are
 * narrowed to float on return.
 */
#include "platform/engine/FrameClock.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform {
namespace {

const FrameClock& Clock() {
    return Engine::Current().Clock();
}

}  // namespace

float Time::DeltaTime() {
    const FrameClock& clock = Clock();
    return static_cast<float>(clock.inPhysicsStep ? FrameClock::kFixedDeltaTime : clock.deltaTime);
}

float Time::UnscaledDeltaTime() {
    return static_cast<float>(Clock().unscaledDeltaTime);
}
float Time::TimeScale() {
    return static_cast<float>(Clock().timeScale);
}
void Time::SetTimeScale(float scale) {
    // NaN also becomes 0, because std::max keeps its first argument when the comparison fails.
    Engine::Current().Clock().timeScale = std::max(0.0f, scale);
}
float Time::GameTime() {
    return static_cast<float>(Clock().gameTime);
}
float Time::UnscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}

float Time::TimeSinceLevelLoad() {
    const FrameClock& clock = Clock();
    return static_cast<float>(clock.gameTime - clock.levelLoadGameTime);
}

float Time::RealtimeSinceStartup() {
    return static_cast<float>(Clock().realtimeSinceStartup);
}
// Keeps precision in long sessions: past 131072 s, neighbouring floats lie 1/64 s apart.
double Time::RealtimeSinceStartupAsDouble() {
    return Clock().realtimeSinceStartup;
}
std::uint64_t Time::FrameCount() {
    return Clock().frameCount;
}

}  // namespace platform
