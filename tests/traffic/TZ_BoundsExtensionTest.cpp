#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "traffic/TZ_BoundsExtension.h"

#include <gtest/gtest.h>

namespace game {

namespace {

using platform::Bounds;
using platform::Vec3;

struct ContainCase {
    Vec3 targetCentre;
    bool contained;
};

class ContainBounds : public ::testing::TestWithParam<ContainCase> {
  protected:
    platform::Engine engine{{}};
};

// A 2 x 2 x 2 box around the transform at (10, 0, 20) against a 2 x 4 x 6 target.
TEST_P(ContainBounds, HoldsTheTargetsNearestPointToTheTransform) {
    platform::GameObject& object = platform::GameObject::Create("Box");
    object.transform().SetPosition({10.0f, 0.0f, 20.0f});
    const Bounds bounds({10.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 2.0f});
    const Bounds target(GetParam().targetCentre, {2.0f, 4.0f, 6.0f});
    EXPECT_EQ(TZ_BoundsExtension::ContainBounds(object.transform(), bounds, target), GetParam().contained);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ContainBounds,
                         ::testing::Values(ContainCase{{10.0f, 0.0f, 20.0f}, true},  // same centre
                                           ContainCase{{12.0f, 0.0f, 20.0f}, true},  // faces touch in x
                                           ContainCase{{12.01f, 0.0f, 20.0f}, false},
                                           ContainCase{{10.0f, 3.0f, 20.0f}, true},  // faces touch in y
                                           ContainCase{{10.0f, -3.01f, 20.0f}, false},
                                           ContainCase{{10.0f, 0.0f, 16.0f}, true},  // faces touch in z
                                           ContainCase{{10.0f, 0.0f, 24.01f}, false},
                                           ContainCase{{11.9f, 2.9f, 23.9f}, true}));  // corners overlap

TEST(ContainBoundsOffCentre, UsesTheTransformNotTheBoxCentre) {
    platform::Engine engine{{}};
    platform::GameObject& object = platform::GameObject::Create("Box");
    object.transform().SetPosition({5.0f, 0.0f, 0.0f});
    const Bounds bounds({}, {2.0f, 2.0f, 2.0f});
    // The target overlaps the box, but its point nearest to the transform lies outside the box.
    const Bounds target({1.5f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_FALSE(TZ_BoundsExtension::ContainBounds(object.transform(), bounds, target));
    object.transform().SetPosition({});
    EXPECT_TRUE(TZ_BoundsExtension::ContainBounds(object.transform(), bounds, target));
}

}  // namespace

}  // namespace game
