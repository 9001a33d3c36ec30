#include "platform/frontend/HeadlessFrontEnd.h"

#include <thread>

namespace platform {

HeadlessFrontEnd::HeadlessFrontEnd(double framesPerSecond, bool realTime)
    : frameDelta_(framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 60.0),
      realTime_(realTime),
      nextFrame_(std::chrono::steady_clock::now()) {}

double HeadlessFrontEnd::Present() {
    if (realTime_) {
        nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(frameDelta_));
        std::this_thread::sleep_until(nextFrame_);
    }
    return frameDelta_;
}

}  // namespace platform
