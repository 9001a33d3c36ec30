/*
 * Checks conversion to int from wider or fractional types: values out of range stop at the nearest
 * limit, NaN becomes 0, and fractions are cut toward zero, so -2.9 gives -2.
 */
#include "platform/core/Saturate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace platform {
namespace {

TEST(SaturateTest, ClampsAtTheLimitsAndTruncatesTowardZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(Saturate<int>(1e20), kMax);
    EXPECT_EQ(Saturate<int>(-1e20f), kMin);
    EXPECT_EQ(Saturate<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Saturate<int>(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(Saturate<int>(1234.9f), 1234);
    EXPECT_EQ(Saturate<int>(-2.9), -2);
    // The product is formed in 64 bits; in int it would overflow before the call.
    EXPECT_EQ(Saturate<int>(std::int64_t{3} * kMax), kMax);
    EXPECT_EQ(Saturate<int>(std::int64_t{2} * kMin), kMin);
    EXPECT_EQ(Saturate<int>(std::int64_t{-7}), -7);
}

}  // namespace
}  // namespace platform
