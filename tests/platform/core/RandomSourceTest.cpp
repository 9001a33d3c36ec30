/*
 * Checks seeded draws: sequences that repeat, the bounds of the ranges, and results pinned in
 * advance. Pins are used up in the order given, before the generator is asked for a value.
 */
#include "platform/core/RandomSource.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(RandomSourceTest, SameSeedGivesSameSequence) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float value = a.Value();
        EXPECT_EQ(value, b.Value());
        // Two seeds may agree on a single draw, so one difference in 100 is enough.
        differs |= value != c.Value();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSourceTest, DrawsStayInTheirRanges) {
    RandomSource random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        // The upper bound is exclusive: -2 to 3 leaves five possible values, and 2000 draws give
        // each of them ample chance to appear.
        const int index = random.Range(-2, 3);
        ASSERT_GE(index, -2);
        ASSERT_LT(index, 3);
        seen.insert(index);
        // Float bounds may come in reverse order.
        const float ranged = random.Range(5.0f, 2.0f);
        ASSERT_GE(ranged, 2.0f);
        ASSERT_LE(ranged, 5.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed integer range gives its first bound.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomSourceTest, PinnedResultsComeFirstClampedIntoTheirRange) {
    RandomSource random(1);
    random.PinValue(0.25f);
    random.PinValue(1.5f);
    random.PinInt(9);
    random.PinInt(-1);
    random.PinFloat(0.2001f);
    EXPECT_EQ(random.Value(), 0.25f);
    EXPECT_EQ(random.Value(), 1.0f);
    // With 4 excluded, the pinned 9 is clamped to 3, and the pinned -1 to 0.
    EXPECT_EQ(random.Range(0, 4), 3);
    EXPECT_EQ(random.Range(0, 4), 0);
    EXPECT_EQ(random.Range(0.0f, 1.0f), 0.2001f);

    RandomSource unpinned(1);
    EXPECT_EQ(random.Value(), unpinned.Value()) << "pins must not consume the generator";
}

}  // namespace
}  // namespace platform
