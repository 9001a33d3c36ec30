#pragma once

#include "platform/frontend/FrontEnd.h"

#include <chrono>

namespace platform {

// No picture, no sound, no input: frames advance by a fixed delta, back to back or, in real time,
// paced to the wall clock.
class HeadlessFrontEnd final : public FrontEnd {
  public:
    // A rate that is not a positive number runs at 60 frames per second.
    explicit HeadlessFrontEnd(double framesPerSecond, bool realTime = false);

    bool ProcessInput() override { return true; }
    double Present() override;

    double frameDelta() const { return frameDelta_; }

  private:
    double frameDelta_;
    bool realTime_;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace platform
