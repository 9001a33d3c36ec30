#include "bench/support/PhysicsStopwatch.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/physics/Physics.h"

namespace bench {
namespace {

// Stamps the start of the physics step, or adds the time since the stamp at its end.
class Mark final : public platform::EngineSystem {
  public:
    Mark(PhysicsStopwatch::Clock::time_point& start, PhysicsStopwatch::Clock::duration* total)
        : start_(start), total_(total) {}
    void OnPhysicsStep(double) override {
        if (total_ == nullptr) {
            start_ = PhysicsStopwatch::Clock::now();
        } else {
            *total_ += PhysicsStopwatch::Clock::now() - start_;
        }
    }

  private:
    PhysicsStopwatch::Clock::time_point& start_;
    PhysicsStopwatch::Clock::duration* total_;
};

}  // namespace

PhysicsStopwatch::PhysicsStopwatch(platform::Engine& engine) {
    engine.AddSystem<Mark>(stepStart_, nullptr);
    platform::Physics::World();
    engine.AddSystem<Mark>(stepStart_, &total_);
}

}  // namespace bench
