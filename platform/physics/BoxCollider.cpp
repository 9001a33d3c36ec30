/*
 * Answers geometric questions about a box from its transform and size, and builds the matching
 * Bullet shape. The world-space queries all start from worldCenter and worldHalfExtents, whereas
 * CreateShape uses the scale handed to it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/GameObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace platform {

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    MarkShapeChanged();
}

Vec3 BoxCollider::worldCenter() const {
    return transform().TransformPoint(center());
}

Vec3 BoxCollider::worldHalfExtents() const {
    // The absolute value keeps half sizes non-negative under a mirrored scale; ClosestPoint needs
    // that for its clamp range.
    return glm::abs(size_ * transform().lossyScale()) * 0.5f;
}

Bounds BoxCollider::bounds() const {
    const glm::mat3 axes = glm::mat3_cast(transform().rotation());
    const Vec3 half = worldHalfExtents();
    Vec3 extents{};
    // Each rotated axis adds its absolute reach. Half sizes of 1 turned 45 degrees about z reach
    // about 1.41 along x and y.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(axes[axis]) * half[axis];
    return Bounds(worldCenter(), extents * 2.0f);
}

Vec3 BoxCollider::ClosestPoint(Vec3 point) const {
    const Quat rotation = transform().rotation();
    const Vec3 center = worldCenter();
    const Vec3 half = worldHalfExtents();
    // Clamping happens in the box's unrotated frame; a point already inside is left unchanged by
    // it.
    const Vec3 local = glm::clamp(glm::inverse(rotation) * (point - center), -half, half);
    return center + rotation * local;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 worldScale) const {
    const Vec3 half = glm::abs(size_ * worldScale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet's margin sits inside the box; thin boxes keep a margin below their half size.
    const float thinnest = std::min({half.x, half.y, half.z});
    // For example, a thinnest half size of 0.02 against a margin of 0.04 gets a margin of 0.01.
    if (thinnest < 2.0f * shape->getMargin()) shape->setMargin(thinnest * 0.5f);
    return shape;
}

}  // namespace platform
