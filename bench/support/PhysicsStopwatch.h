#pragma once

#include <chrono>

namespace platform {
class Engine;
}

namespace bench {

// The time the physics world spends in its steps. Make it on a fresh engine, before anything else
// creates the physics world: it adds the world itself between two marks, which bracket the world's
// step in the order systems run.
class PhysicsStopwatch {
  public:
    using Clock = std::chrono::steady_clock;

    explicit PhysicsStopwatch(platform::Engine& engine);
    PhysicsStopwatch(const PhysicsStopwatch&) = delete;
    PhysicsStopwatch& operator=(const PhysicsStopwatch&) = delete;

    Clock::duration total() const { return total_; }
    void Reset() { total_ = {}; }

  private:
    Clock::time_point stepStart_;
    Clock::duration total_{};
};

}  // namespace bench
