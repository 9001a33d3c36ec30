#pragma once

#include "platform/engine/Math.h"

namespace platform {

// An axis-aligned box given by its centre and half-size. Faces count as inside.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};

    Bounds() = default;
    // A negative size is taken by its magnitude.
    Bounds(Vec3 boxCenter, Vec3 size);

    static Bounds FromMinMax(Vec3 minimum, Vec3 maximum);

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to `point`; a point inside is its own closest point.
    Vec3 ClosestPoint(Vec3 point) const;
    // The axis-aligned box around this box carried through `matrix` (rotation, scale, translation).
    Bounds Transformed(const Mat4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace platform
