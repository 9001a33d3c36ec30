/*
 * Picks the camera to view the scene through and converts between world points and screen pixels.
 * Both conversions use the picture's half-size at depth 1, scaled by the depth, so
 * ScreenToWorldPoint undoes WorldToScreenPoint while pose, field of view and screen size stay the
 * same, except at depths close to zero.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Camera* Camera::Main() {
    // Asked every frame: walks the objects without building lists.
    for (const auto& object : Engine::Current().Objects()) {
        if (!object || !object->activeInHierarchy() || object->IsDestroyRequested() ||
            !object->CompareTag("MainCamera")) {
            continue;
        }
        // A tagged object without an enabled camera does not end the search; the walk goes on to
        // the next object.
        if (Camera* camera = object->FindComponent<Camera>([](const Camera& found) { return found.enabled(); }))
            return camera;
    }
    return nullptr;
}

float Camera::pixelWidth() const { return Screen::Current().width(); }
float Camera::pixelHeight() const { return Screen::Current().height(); }

Vec2 Camera::HalfExtentAtUnitDepth() const {
    // A 60 degree view gives tan(30°), about 0.577, and at aspect 2 a half width of about 1.155.
    const float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Transform& view = transform();
    const Vec3 local = glm::inverse(view.rotation()) * (worldPoint - view.position());
    // A point in the camera's plane has no projection; a tiny depth keeps the result finite.
    constexpr float kMinimumDepth = 1e-6f;
    const float depth = std::abs(local.z) < kMinimumDepth ? std::copysign(kMinimumDepth, local.z) : local.z;
    const Vec2 half = HalfExtentAtUnitDepth();
    const float ndcX = local.x / (depth * half.x);
    const float ndcY = local.y / (depth * half.y);
    // The third value is the true depth, not the clamped one, so a caller can still see a zero.
    return {(ndcX + 1.0f) * 0.5f * pixelWidth(), (ndcY + 1.0f) * 0.5f * pixelHeight(), local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec2 half = HalfExtentAtUnitDepth();
    const float ndcX = screenPoint.x / pixelWidth() * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / pixelHeight() * 2.0f - 1.0f;
    // At depth zero every pixel maps to the camera's own position.
    const Vec3 local{ndcX * half.x * screenPoint.z, ndcY * half.y * screenPoint.z, screenPoint.z};
    const Transform& view = transform();
    return view.position() + view.rotation() * local;
}

}  // namespace platform
