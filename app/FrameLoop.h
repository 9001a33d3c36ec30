#pragma once

#include <functional>

namespace platform {
class Engine;
class FrontEnd;
}  // namespace platform

namespace app {

// The runner's frames, the same for every front end: input, an engine step by the delta the front end
// measured (`firstDelta` for the first frame), the picture and sound. Runs until the front end closes,
// the game asks to quit, or `afterFrame` returns false. Returns the frames run.
long long RunFrames(platform::Engine& engine, platform::FrontEnd& frontEnd, double firstDelta,
                    const std::function<bool()>& afterFrame);

}  // namespace app
