#pragma once

#include "platform/engine/Math.h"
#include "platform/vehicle/CarInputProvider.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Drives a car on its own for the headless runner: holds a lane at the target speed, and when a car
// ahead in its lane comes within the look-ahead distance (ray casts along the lanes), moves to the
// nearest lane that is clear, or brakes when none is. Steering pulls toward the lane centre and
// damps the sideways velocity (the car's steering asks about 10 m/s^2 sideways at full lock, so the
// gains below make a critically damped lane change of under two seconds).
class AutopilotInput final : public CarInputProvider {
  public:
    AutopilotInput() = default;
    AutopilotInput(const AutopilotInput&) = default;

    std::vector<float> lanes{-4.5f, -1.5f, 1.5f, 4.5f};  // world x of each lane's centre
    float targetSpeed = 160.0f;                          // km/h
    float lookAhead = 80.0f;                             // metres, at 100 km/h; grows with speed
    std::uint32_t obstacleMask = 0xFFFFFFFFu;
    float steerGain = 0.3f;     // steer per metre off the lane centre
    float dampingGain = 0.35f;  // steer per m/s of sideways velocity
    float maxSteer = 0.5f;

    CarInputs ReadInputs(const CarController& car, float deltaTime) override;
    bool IsPlayerInput() const override { return false; }

    int currentLane() const { return lane_; }

  private:
    int NearestLane(float x) const;
    // Distance from `back` metres behind the car (at `position`) to the nearest obstacle along a lane
    // (the car's own body skipped), measured from the car; none when the lane is clear.
    std::optional<float> Obstacle(const CarController& car, Vec3 position, int lane, float back,
                                  float distance) const;

    int lane_ = -1;
};

}  // namespace platform
