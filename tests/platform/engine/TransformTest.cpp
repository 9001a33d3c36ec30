/*
 * Pins down the rotation convention and how positions behave in a hierarchy. Expected values are
 * worked out by hand from a parent that is moved, turned and scaled at once, so a mistake in the
 * order of these steps shows up. Vectors are compared with a small tolerance, since rotations
 * bring rounding errors.
 */
#include "EngineTestSupport.h"

namespace platform::testing {
namespace {

// The tolerance of 1e-4 is absolute and applies to each axis separately; the text names the failed
// expectation.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

using TransformTest = EngineTest;

TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), math::Right(), "yaw turns +z toward +x");
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), -math::Up(), "pitch turns +z down");
    ExpectNear(math::Euler(0, 0, 90) * math::Right(), math::Up(), "roll turns +x up");
    for (Vec3 angles : {Vec3{10, 20, 30}, Vec3{350, 181, 5}, Vec3{0, 270, 0}, Vec3{45, 0, 300}}) {
        const Quat rotation = math::Euler(angles);
        // Different angle triples can describe the same rotation, so the round trip compares the
        // rotations and not the angles.
        EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(rotation)), rotation), 0.01f)
            << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("child").transform();
    child.SetPosition({10, 0, 4});

    child.SetParent(&parent, true);
    ExpectNear(child.position(), {10, 0, 4}, "world placement kept");
    // The child lies 4 along world +z from the parent. A yaw of 90 turns local +x to world -z, so
    // that is -4 along local x, and the scale of 2 halves it to -2.
    ExpectNear(child.localPosition(), {-2, 0, 0}, "local position in the parent's frame");
    ExpectNear(child.lossyScale(), {1, 1, 1}, "world scale kept");

    child.SetParent(nullptr, false);
    ExpectNear(child.position(), {-2, 0, 0}, "local values kept at the root");

    child.SetParent(&parent, false);
    ExpectNear(child.position(), {10, 0, 4}, "local values read in the parent's frame");
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition(), "inverse");

    // The child is already below this parent, so the request would close a loop; it is refused and
    // the parent stays at the root.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr) << "a transform cannot become its own descendant";

    const std::uint64_t before = child.version();
    // GetChild(0) is the child itself, so the move must raise the version read just before.
    parent.GetChild(0).Translate({0, 1, 0});
    EXPECT_GT(child.version(), before);
    EXPECT_THROW(parent.GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, MovingAContainerMovesItsChildrenAlong) {
    Transform& container = GameObject::Create("Traffic").transform();
    Transform& car = GameObject::Create("car").transform();
    car.SetParent(&container);
    // Sets the world position; the container has not moved yet, so the local offset is the same.
    car.SetPosition({2, 0, 1500});
    // Shifts the container by -1000 along z without touching the car, whose world z goes from 1500
    // to 500.
    container.SetPosition(container.position() - Vec3{0, 0, 1000});
    ExpectNear(car.position(), {2, 0, 500}, "shifted with its container");
}

}  // namespace
}  // namespace platform::testing
