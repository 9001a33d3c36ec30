/*
 * Converts a stage's time budget into a frame count for a given frame length.
 */
#include "app/StageBudget.h"

#include "platform/core/Saturate.h"
#include "platform/engine/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace app {

long long StageBudget::FramesAt(double frameDelta) const {
    const double gameDelta = std::min(frameDelta, platform::FrameClock::kMaximumDeltaTime);
    // At 0.5 s a frame, 1 real second takes 2 frames; 0.5 game seconds also take 2, as the game
    // delta is capped.
    const double clocked = std::ceil(std::max(0.0, realSeconds) / frameDelta) +
                           std::ceil(std::max(0.0, gameSeconds) / gameDelta);
    return platform::Saturate<long long>(clocked + static_cast<double>(std::max(0LL, frames)));
}

}  // namespace app
