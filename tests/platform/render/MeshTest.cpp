/*
 * Checks the geometry of the built-in unit shapes, then how a mesh places them and hands its box
 * to a renderer. Each part is a unit shape with a placement matrix that scales, turns and moves
 * it, so the first tests' guarantee that shapes fill the box from -0.5 to 0.5 is what lets a part
 * fill the box it is given.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace platform {
namespace {

// Every unit shape fits the unit box and touches each of its faces; every triangle faces away from
// the shape's middle (all three are convex), so none is culled from outside.
TEST(MeshShapeTest, UnitShapesFillTheUnitBoxWithOutwardTriangles) {
    for (const MeshShape shape : kMeshShapes) {
        const ShapeGeometry& geometry = UnitGeometry(shape);
        // Asserted because the triangle loop below reads three indices at a time.
        ASSERT_EQ(geometry.indices.size() % 3, 0u);
        Bounds around =
            Bounds::FromMinMax(geometry.vertices.front().position, geometry.vertices.front().position);
        Vec3 middle{};
        for (const ShapeVertex& vertex : geometry.vertices) {
            around.Encapsulate(vertex.position);
            middle += vertex.position;
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        }
        // The mean of the vertices lies inside a convex shape even when corners are repeated, so
        // it can serve as the inner point for the facing test.
        middle /= static_cast<float>(geometry.vertices.size());
        EXPECT_LT(glm::length(around.min() + Vec3(0.5f)), 1e-4f) << static_cast<int>(shape);
        EXPECT_LT(glm::length(around.max() - Vec3(0.5f)), 1e-4f) << static_cast<int>(shape);
        for (std::size_t index = 0; index < geometry.indices.size(); index += 3) {
            const Vec3 a = geometry.vertices.at(geometry.indices[index]).position;
            const Vec3 b = geometry.vertices.at(geometry.indices[index + 1]).position;
            const Vec3 c = geometry.vertices.at(geometry.indices[index + 2]).position;
            // The cross product follows the winding a, b, c. On the +x face, with the middle at
            // the origin, it must point along +x. The strict comparison also rejects triangles
            // with no area.
            const Vec3 facing = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f - middle), 0.0f)
                << "shape " << static_cast<int>(shape) << " triangle " << index / 3;
        }
    }
}

// Every vertex sits on one of the two end rings, at x = -0.5 or 0.5 and 0.5 from the axis. A
// vertex at the centre of a cap would fail the radius check.
TEST(MeshShapeTest, TheCylinderIsRoundAboutX) {
    for (const ShapeVertex& vertex : UnitGeometry(MeshShape::Cylinder).vertices) {
        const float radius = std::hypot(vertex.position.y, vertex.position.z);
        const bool onAnEnd = std::abs(std::abs(vertex.position.x) - 0.5f) < 1e-5f;
        EXPECT_TRUE(onAnEnd);
        EXPECT_NEAR(radius, 0.5f, 1e-4f);
    }
}

TEST(MeshTest, PartsStretchAndTurnTheirShapeIntoTheirBox) {
    Mesh mesh;
    EXPECT_EQ(mesh.bounds(), Bounds());
    mesh.Add(MeshShape::Box, Bounds({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 4.0f}), 1);
    // A quarter turn about y stands this box across the first one.
    mesh.Add(MeshShape::Wedge, Bounds({0.0f, 1.0f, 0.0f}, {4.0f, 1.0f, 1.0f}), 0,
             math::AngleAxis(90.0f, math::Up()));
    ASSERT_EQ(mesh.parts().size(), 2u);
    EXPECT_EQ(mesh.parts()[0].materialSlot, 1);
    EXPECT_EQ(mesh.parts()[1].shape, MeshShape::Wedge);
    // The unit corner lands at centre plus half the size: (1 + 1, 0 + 0.5, 0 + 2).
    const Vec3 corner = Vec3(mesh.parts()[0].placement * Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(glm::length(corner - Vec3(2.0f, 0.5f, 2.0f)), 0.0f, 1e-5f);
    // The wedge's +x face is 2 from its centre, and the quarter turn about y carries +x to -z.
    const Vec3 turned = Vec3(mesh.parts()[1].placement * Vec4(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(glm::length(turned - Vec3(0.0f, 1.0f, -2.0f)), 0.0f, 1e-5f);
    // Turned, the wedge spans 1 in x and 4 in z, so it sets the least x at -0.5 and the greatest y
    // at 1.5, while the box sets the greatest x at 2.
    EXPECT_NEAR(glm::length(mesh.bounds().min() - Vec3(-0.5f, -0.5f, -2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(mesh.bounds().max() - Vec3(2.0f, 1.5f, 2.0f)), 0.0f, 1e-5f);
}

TEST(MeshTest, ARendererTakesItsMeshBoxAsItsLocalBounds) {
    Engine engine{Engine::Options{}};
    auto mesh = std::make_shared<Mesh>();
    mesh->Add(MeshShape::Cylinder, Bounds({0.0f, 0.3f, 0.0f}, {0.2f, 0.6f, 0.6f}), 0);
    MeshRenderer& renderer = GameObject::Create("Wheel").AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    // No SetLocalBounds call is needed: SetMesh alone brings the box across.
    EXPECT_EQ(renderer.localBounds(), mesh->bounds());
    EXPECT_EQ(renderer.mesh(), mesh);
    // A copy shares the mesh.
    const GameObject& copy = Instantiate(renderer.gameObject(), {}, math::Identity());
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->mesh(), mesh);
}

}  // namespace
}  // namespace platform
