/*
 * Drives a car along +z by choosing a lane and steering towards it. Each ReadInputs casts a ray
 * down the current lane, moves to a clear neighbouring lane when something is in the way, and
 * brakes when there is none and the obstacle is close. The chosen lane is remembered in lane_
 * between calls, and picked again by position when it is outside the list.
 */
#include "platform/vehicle/AutopilotInput.h"

#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kRayHeight = 0.2f;
// A neighbouring lane must also be clear beside and just behind the car.
constexpr float kBesideLength = 8.0f;

}  // namespace

int AutopilotInput::NearestLane(float x) const {
    int nearest = 0;
    for (std::size_t index = 1; index < lanes.size(); ++index) {
        if (std::abs(lanes[index] - x) < std::abs(lanes[static_cast<std::size_t>(nearest)] - x)) {
            nearest = static_cast<int>(index);
        }
    }
    return nearest;
}

std::optional<float> AutopilotInput::Obstacle(const CarController& car, Vec3 position, int lane, float back,
                                              float distance) const {
    // The ray starts `back` behind the car, so that length is taken off the hit distance: a result
    // below 0 lies behind `position`. The car's own body is skipped.
    const Vec3 origin{lanes[static_cast<std::size_t>(lane)], position.y + kRayHeight, position.z - back};
    const RigidBody* own = car.rigidBody();
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, math::Forward(), back + distance, obstacleMask, TriggerRule::Ignore)) {
        if (hit.rigidBody.Get() != own) return hit.distance - back;
    }
    return std::nullopt;
}

CarInputs AutopilotInput::ReadInputs(const CarController& car, float) {
    CarInputs inputs;
    if (lanes.empty()) return inputs;
    const Vec3 position = car.transform().position();
    if (lane_ < 0 || lane_ >= static_cast<int>(lanes.size())) lane_ = NearestLane(position.x);

    const float speed = car.speed();
    // Looks further ahead above a speed of 100: at 150 the range is one and a half times
    // lookAhead.
    const float range = lookAhead * std::max(1.0f, speed / 100.0f);
    const std::optional<float> ahead = Obstacle(car, position, lane_, 0.0f, range);
    bool blocked = false;
    if (ahead) {
        // Try the neighbouring lanes, nearer one first; a lane change needs its lane clear for the range.
        int best = -1;
        for (const int offset : {-1, 1}) {
            const int candidate = lane_ + offset;
            if (candidate < 0 || candidate >= static_cast<int>(lanes.size())) continue;
            if (!Obstacle(car, position, candidate, kBesideLength, range)) {
                best = candidate;
                break;
            }
        }
        if (best >= 0) {
            lane_ = best;
        } else {
            // With a range of 50, an obstacle at 40 is left for later calls, while one at 25
            // brakes fully.
            blocked = *ahead < range * 0.6f;
        }
    }

    const float offset = lanes[static_cast<std::size_t>(lane_)] - position.x;
    const RigidBody* body = car.rigidBody();
    const float sideways = body != nullptr ? body->velocity().x : 0.0f;
    // Taking off the sideways velocity eases the steering as the car closes in, which damps
    // swinging across the lane.
    inputs.steer = std::clamp(offset * steerGain - sideways * dampingGain, -maxSteer, maxSteer);
    if (blocked || speed > targetSpeed + 5.0f) {
        inputs.brake = blocked ? 1.0f : 0.3f;
    } else {
        // For a target of 100, throttle is full up to 90 and falls to 0 at 100; the car coasts up
        // to 105 and brakes lightly above.
        inputs.throttle = std::clamp((targetSpeed - speed) / 10.0f, 0.0f, 1.0f);
    }
    return inputs;
}

}  // namespace platform
