/*
 * Builds the triangles of the unit shapes once and hands out references to them. Each shape
 * function feeds positions and normals to a builder, which picks the winding of every triangle
 * from those normals, so corners may be listed either way round. Vertices must be added before the
 * triangles that index them. Indices are 16-bit, which is ample here: the largest shape, the
 * cylinder, has 96 vertices.
 */
#include "platform/render/MeshShape.h"

#include <cmath>
#include <initializer_list>

namespace platform {
namespace {

constexpr int kCylinderSegments = 24;

class GeometryBuilder {
  public:
    // A flat convex face, its corners in order around it (either way round).
    void Face(std::initializer_list<Vec3> corners, Vec3 normal) {
        // Taken before the corners go in, so it is the index of the first one.
        const auto base = static_cast<std::uint16_t>(geometry_.vertices.size());
        for (const Vec3& corner : corners) geometry_.vertices.push_back({corner, normal});
        // Fans out from the first corner: four corners with base 8 give the triangles (8, 9, 10)
        // and (8, 10, 11).
        for (std::size_t corner = 1; corner + 1 < corners.size(); ++corner)
            Triangle(base, static_cast<std::uint16_t>(base + corner),
                     static_cast<std::uint16_t>(base + corner + 1));
    }

    std::uint16_t Vertex(Vec3 position, Vec3 normal) {
        geometry_.vertices.push_back({position, normal});
        return static_cast<std::uint16_t>(geometry_.vertices.size() - 1);
    }

    // Winds the triangle so that it faces the way its vertices' normals point.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = geometry_.vertices;
        const Vec3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The sum is not normalised, as only the sign of the dot product matters.
        const Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(facing, outward) < 0.0f) std::swap(b, c);
        geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
    }

    ShapeGeometry Take() { return std::move(geometry_); }

  private:
    ShapeGeometry geometry_;
};

ShapeGeometry Box() {
    GeometryBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-0.5f, 0.5f}) {
            Vec3 normal{};
            // For axis 0 and side -0.5 the normal is (-1, 0, 0), the face's centre is (-0.5, 0,
            // 0), and u and v span y and z.
            normal[axis] = side * 2.0f;
            Vec3 u{};
            u[(axis + 1) % 3] = 0.5f;
            Vec3 v{};
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 centre = normal * 0.5f;
            builder.Face({centre - u - v, centre + u - v, centre + u + v, centre - u + v}, normal);
        }
    }
    return builder.Take();
}

ShapeGeometry Cylinder() {
    GeometryBuilder builder;
    std::array<Vec3, kCylinderSegments> ring{};
    for (int segment = 0; segment < kCylinderSegments; ++segment) {
        // Segment 6 of 24 is a quarter turn, which lands at (0, 0, 0.5).
        const float angle = static_cast<float>(segment) * 2.0f * 3.14159265f / kCylinderSegments;
        ring[static_cast<std::size_t>(segment)] = {0.0f, 0.5f * std::cos(angle), 0.5f * std::sin(angle)};
    }
    // The round side, smooth: each column of two vertices shares the normal across the side.
    std::array<std::uint16_t, kCylinderSegments * 2> side{};
    for (std::size_t segment = 0; segment < ring.size(); ++segment) {
        // The radius is 0.5, so doubling gives a normal of unit length.
        const Vec3 normal = ring[segment] * 2.0f;
        side[segment * 2] = builder.Vertex(ring[segment] + Vec3{-0.5f, 0.0f, 0.0f}, normal);
        side[segment * 2 + 1] = builder.Vertex(ring[segment] + Vec3{0.5f, 0.0f, 0.0f}, normal);
    }
    for (std::size_t segment = 0; segment < ring.size(); ++segment) {
        // Wraps round, so segment 23 joins segment 0 and closes the side.
        const std::size_t next = (segment + 1) % ring.size();
        builder.Triangle(side[segment * 2], side[next * 2], side[next * 2 + 1]);
        builder.Triangle(side[segment * 2], side[next * 2 + 1], side[segment * 2 + 1]);
    }
    // The two flat ends, as fans.
    for (const float x : {-0.5f, 0.5f}) {
        const Vec3 normal{x * 2.0f, 0.0f, 0.0f};
        // The ends need vertices of their own: the side's carry normals pointing away from the
        // axis, which would shade the rim as if it were rounded.
        std::array<std::uint16_t, kCylinderSegments> cap{};
        for (std::size_t segment = 0; segment < ring.size(); ++segment)
            cap[segment] = builder.Vertex(ring[segment] + Vec3{x, 0.0f, 0.0f}, normal);
        for (std::size_t corner = 1; corner + 1 < cap.size(); ++corner)
            builder.Triangle(cap[0], cap[corner], cap[corner + 1]);
    }
    return builder.Take();
}

ShapeGeometry Wedge() {
    GeometryBuilder builder;
    constexpr float h = 0.5f;
    // Perpendicular to the ramp, which drops by 1 in y as z grows by 1.
    const Vec3 slope = glm::normalize(Vec3{0.0f, 1.0f, 1.0f});
    builder.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0.0f, -1.0f, 0.0f});  // floor
    builder.Face({{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0.0f, 0.0f, -1.0f});  // back
    builder.Face({{-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}}, slope);
    for (const float x : {-h, h}) builder.Face({{x, -h, -h}, {x, h, -h}, {x, -h, h}}, {x * 2.0f, 0.0f, 0.0f});
    return builder.Take();
}

}  // namespace

const ShapeGeometry& UnitGeometry(MeshShape shape) {
    // The order must follow the enumerators of MeshShape, whose value is the index. The array is
    // built on the first call and kept, so returned references stay valid; a value outside the
    // enumerators makes at() throw.
    static const std::array<ShapeGeometry, kMeshShapes.size()> kGeometry{Box(), Cylinder(), Wedge()};
    return kGeometry.at(static_cast<std::size_t>(shape));
}

}  // namespace platform
