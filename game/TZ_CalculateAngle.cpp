/*
 * Reduces each rotation to the heading of its forward vector, then wraps the difference.
 */
#include "game/TZ_CalculateAngle.h"

#include <cmath>

namespace game {

namespace {

float Heading(platform::Quat rotation) {
    const platform::Vec3 forward = rotation * platform::math::Forward();
    return std::atan2(forward.x, forward.z) * platform::math::kRadToDeg;
}

}  // namespace

float TZ_CalculateAngle::CalculateAngle(platform::Quat from, platform::Quat to) {
    float difference = Heading(to) - Heading(from);
    // Wraps into [0, 360) first: 170 to -170 gives -340, then 20.
    difference -= std::floor(difference / 360.0f) * 360.0f;
    return difference > 180.0f ? difference - 360.0f : difference;
}

}  // namespace game
