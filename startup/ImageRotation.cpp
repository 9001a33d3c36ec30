/*
 * Adds speed times frame time to the Z angle on each update: at 50 degrees per second, a 0.02 s
 * frame turns it by 1 degree.
 */
#include "startup/ImageRotation.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Transform.h"

namespace game {

void ImageRotation::Update() {
    platform::Transform& placement = transform();
    platform::Vec3 angles = placement.eulerAngles();
    angles.z += rotationSpeed * platform::Time::DeltaTime();
    placement.SetEulerAngles(angles);
}

}  // namespace game
