/*
 * Checks the signed heading change between two rotations, which is wrapped into the range above
 * -180 and up to 180 degrees.
 */
#include "game/TZ_CalculateAngle.h"

#include <gtest/gtest.h>

namespace game {

namespace {

TEST(TZ_CalculateAngleTest, SignedYawDifferenceWrapsIntoTheHalfOpenCircle) {
    struct Case {
        float fromHeading;
        float toHeading;
        float expected;
    };
    // From 170 to -170 the raw difference is -340, and adding 360 gives 20. Half a turn gives +180
    // in both directions, since -180 lies outside the range.
    const Case cases[] = {
        {30, 30, 0},   {170, -170, 20}, {-170, 170, -20}, {0, 180, 180},
        {180, 0, 180}, {0, 15, 15},     {350, 10, 20},
    };
    for (const Case& c : cases) {
        const float angle = TZ_CalculateAngle::CalculateAngle(platform::math::Euler(0, c.fromHeading, 0),
                                                              platform::math::Euler(0, c.toHeading, 0));
        EXPECT_NEAR(angle, c.expected, 1e-3f) << c.fromHeading << " -> " << c.toHeading;
    }
    // Pitch and roll do not change the heading.
    EXPECT_NEAR(
        TZ_CalculateAngle::CalculateAngle(platform::math::Euler(20, 10, 30), platform::math::Euler(0, 40, 0)),
        30.0f, 1e-3f);
}

}  // namespace

}  // namespace game
