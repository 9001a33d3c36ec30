/*
 * Exercises an axis-aligned box that is built from a centre and a full size, grows to take in
 * points and other boxes, and answers containment, overlap and nearest-point queries. Points on a
 * face count as inside. Vectors are compared exactly, with no tolerance.
 */
#include "platform/render/Bounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(BoundsTest, MinMaxAndEncapsulate) {
    // The size of -4 on y acts as 4, so y runs from 2 - 2 = 0 to 2 + 2 = 4.
    Bounds box({1, 2, 3}, {2, -4, 6});
    EXPECT_EQ(box.extents, Vec3(1, 2, 3));
    EXPECT_EQ(box.min(), Vec3(0, 0, 0));
    EXPECT_EQ(box.max(), Vec3(2, 4, 6));
    box.Encapsulate(Vec3(-2, 1, 1));
    EXPECT_EQ(box.min(), Vec3(-2, 0, 0));
    // This box spans (-1, -1, 9) to (1, 1, 11), so it moves just the y minimum and the z maximum.
    box.Encapsulate(Bounds({0, 0, 10}, {2, 2, 2}));
    EXPECT_EQ(box.max(), Vec3(2, 4, 11));
    EXPECT_EQ(box.min(), Vec3(-2, -1, 0));
    EXPECT_EQ(box.size(), Vec3(4, 5, 11));
}

TEST(BoundsTest, ContainsIntersectsAndClosestPointCountFacesAsInside) {
    const Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vec3 point;
        bool contained;
        Vec3 closest;
    };
    const std::vector<Case> cases{
        {{0.5f, 0, 0}, true, {0.5f, 0, 0}},
        {{1, 1, 1}, true, {1, 1, 1}},
        {{3, 0, -5}, false, {1, 0, -1}},
        {{0, 1.001f, 0}, false, {0, 1, 0}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(box.Contains(test.point), test.contained)
            << test.point.x << "," << test.point.y << "," << test.point.z;
        EXPECT_EQ(box.ClosestPoint(test.point), test.closest);
    }
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_TRUE(box.Intersects(Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f})));
    EXPECT_FALSE(box.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({0, 0, 3}, {2, 2, 2})));
}

}  // namespace
}  // namespace platform
