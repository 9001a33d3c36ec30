/*
 * Drags and the automatic turn only change the two orbit angles; LateUpdate then builds one pose
 * from them, a rotation and a point on a sphere around the target, and moves the camera there at
 * once or by gliding. Without a target it logs a warning and disables itself, so the warning does
 * not repeat each frame.
 */
#include "garage/TZ_ShowroomCamera.h"

#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Math.h"

#include <algorithm>

namespace game {

void TZ_ShowroomCamera::LateUpdate() {
    if (!target) {
        platform::Log::Warning("Camera target not found!");
        SetEnabled(false);
        return;
    }
    if (orbitingNow) orbitX += platform::Time::DeltaTime() * orbitSpeed;
    orbitY = ClampAngle(orbitY, minY, maxY);

    const platform::Quat wantedRotation = platform::math::Euler(orbitY, orbitX, 0.0f);
    // With both angles 0 and the default distance, the camera sits 8 units behind the target on z.
    const platform::Vec3 wantedPosition =
        target->position() + wantedRotation * platform::Vec3{0.0f, 0.0f, -distance};
    platform::Transform& self = transform();
    if (smooth) {
        // A 0.02 s frame covers 0.2 of the remaining way; from 0.1 s on, the clamp makes the
        // camera land exactly.
        const float blend = std::clamp(platform::Time::UnscaledDeltaTime() * 10.0f, 0.0f, 1.0f);
        self.SetRotation(platform::math::Slerp(self.rotation(), wantedRotation, blend));
        self.SetPosition(platform::math::Lerp(self.position(), wantedPosition, blend));
    } else {
        self.SetRotation(wantedRotation);
        self.SetPosition(wantedPosition);
    }
}

void TZ_ShowroomCamera::ToggleAutoRotation(bool state) {
    orbitingNow = state;
}

void TZ_ShowroomCamera::OnDrag(const platform::PointerEventData& pointerData) {
    // At dragSpeed 10, a drag of 100 pixels turns the yaw by 100 * 10 * 0.02 = 20 degrees.
    orbitX += pointerData.delta.x * dragSpeed * 0.02f;
    orbitY -= pointerData.delta.y * dragSpeed * 0.02f;
}

float TZ_ShowroomCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // A maximum below the minimum keeps the minimum, as the pitch limits are read.
    return std::clamp(angle, min, std::max(min, max));
}

}  // namespace game
