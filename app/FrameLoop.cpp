/*
 * Each delta measured by Present feeds the next Step, so a frame advances by the previous one's
 * time. The frame in which afterFrame returns false still counts.
 */
#include "app/FrameLoop.h"

#include "platform/engine/Engine.h"
#include "platform/frontend/FrontEnd.h"

namespace app {

long long RunFrames(platform::Engine& engine, platform::FrontEnd& frontEnd, double firstDelta,
                    const std::function<bool()>& afterFrame) {
    double delta = firstDelta;
    long long frames = 0;
    while (!engine.QuitRequested() && frontEnd.ProcessInput()) {
        engine.Step(delta);
        delta = frontEnd.Present();
        ++frames;
        if (!afterFrame()) break;
    }
    return frames;
}

}  // namespace app
