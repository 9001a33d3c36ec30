/*
 * Boxes are stored as a centre and a half-size, and their corners are worked out afresh for each
 * query. Both ways of growing a box merge its corners with the new point or box, then rebuild it
 * through FromMinMax, which also sorts corners given in the wrong order. The containment and
 * overlap tests compare the corners axis by axis.
 */
#include "platform/render/Bounds.h"

#include <cmath>

namespace platform {

Bounds::Bounds(Vec3 boxCenter, Vec3 size) : center(boxCenter), extents(glm::abs(size) * 0.5f) {}

Bounds Bounds::FromMinMax(Vec3 minimum, Vec3 maximum) {
    const Vec3 low = glm::min(minimum, maximum);
    const Vec3 high = glm::max(minimum, maximum);
    return Bounds((low + high) * 0.5f, high - low);
}

// A default box is a single point at the origin, so growing one also takes in the origin.
void Bounds::Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vec3 point) const {
    const Vec3 low = min();
    const Vec3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 low = min();
    const Vec3 high = max();
    const Vec3 otherLow = other.min();
    const Vec3 otherHigh = other.max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y && high.y >= otherLow.y &&
           low.z <= otherHigh.z && high.z >= otherLow.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, min(), max());
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // Each world half-axis is the sum of the local extents carried through the absolute matrix.
    const Vec3 worldCenter = Vec3(matrix * Vec4(center, 1.0f));
    Vec3 worldExtents{};
    for (int column = 0; column < 3; ++column)
        worldExtents += glm::abs(Vec3(matrix[column])) * extents[column];
    // The fields are set directly because the sized constructor would halve these extents again.
    Bounds result;
    result.center = worldCenter;
    result.extents = worldExtents;
    return result;
}

}  // namespace platform
