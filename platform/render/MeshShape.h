#pragma once

#include "platform/engine/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// The solids that meshes are built from. Each is a unit shape that fills the box from -0.5 to 0.5 on
// every axis and is stretched and turned into place by the part that uses it:
//   Box       the box itself
//   Cylinder  round across y and z, its axis along x (a wheel's axle)
//   Wedge     a ramp across x: full height at the back (-z), down to the floor at the front (+z)
enum class MeshShape { Box, Cylinder, Wedge };
inline constexpr std::array<MeshShape, 3> kMeshShapes{MeshShape::Box, MeshShape::Cylinder, MeshShape::Wedge};

struct ShapeVertex {
    Vec3 position;
    Vec3 normal;
};

// A unit shape's triangles: three indices each, wound counter-clockwise seen from outside (right-handed
// terms), with outward normals (flat faces keep their own vertices, round sides share theirs).
struct ShapeGeometry {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices;
};

const ShapeGeometry& UnitGeometry(MeshShape shape);

}  // namespace platform
