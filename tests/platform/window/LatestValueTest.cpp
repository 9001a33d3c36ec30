/*
 * Checks a hand-over in which the writer fills back() and publishes it, and the reader calls
 * TakeLatest() before reading front(). Values may be skipped, but not repeated, reordered or
 * mixed.
 */
#include "platform/window/LatestValue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>

namespace platform {
namespace {

// Holds one number 32 times, so a value read while half written shows up as copies that differ
// from sequence.
struct Numbered {
    std::uint64_t sequence = 0;
    std::array<std::uint64_t, 31> copies{};
};

TEST(LatestValueTest, TheReaderSeesOnlyTheLatestValue) {
    LatestValue<int> value;
    EXPECT_FALSE(value.TakeLatest()) << "nothing published yet";
    value.back() = 1;
    value.Publish();
    value.back() = 2;
    value.Publish();
    ASSERT_TRUE(value.TakeLatest());
    EXPECT_EQ(value.front(), 2);
    EXPECT_FALSE(value.TakeLatest()) << "taken once";
    EXPECT_EQ(value.front(), 2) << "and kept";
}

// The writer never waits for the reader: under a sanitizer of threads this shows the hand-over is
// race-free; every value read is whole, and values come in order.
TEST(LatestValueTest, AWriterAndAReaderOnTwoThreadsNeverSeeAHalfWrittenValue) {
    constexpr std::uint64_t kLast = 20000;
    LatestValue<Numbered> value;
    std::thread writer([&] {
        for (std::uint64_t sequence = 1; sequence <= kLast; ++sequence) {
            Numbered& slot = value.back();
            slot.sequence = sequence;
            slot.copies.fill(sequence);
            value.Publish();
        }
    });
    std::uint64_t seen = 0;
    int torn = 0;
    int backwards = 0;
    // The reader may miss values in between, but nothing is published after kLast, so the last
    // value stays there to be taken and the loop ends.
    while (seen < kLast) {
        if (!value.TakeLatest()) {
            std::this_thread::yield();
            continue;
        }
        const Numbered& read = value.front();
        for (const std::uint64_t copy : read.copies) torn += copy != read.sequence ? 1 : 0;
        // Counting from 1 in the writer lets the first value pass against seen = 0. The <= also
        // catches a value handed out twice.
        backwards += read.sequence <= seen ? 1 : 0;
        seen = read.sequence;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace platform
