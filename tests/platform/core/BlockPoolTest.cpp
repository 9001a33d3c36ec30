#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Request {
    std::size_t size;
    std::size_t alignment;
};

// Fills a block with a pattern of its own, so that blocks that overlap show as a broken pattern.
void Fill(void* block, std::size_t size, unsigned char seed) {
    std::memset(block, seed, size);
}
bool Holds(const void* block, std::size_t size, unsigned char seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t at = 0; at < size; ++at) {
        if (bytes[at] != seed) return false;
    }
    return true;
}

TEST(BlockPoolTest, EveryBlockIsAlignedAsAskedAndHoldsItsSizeApartFromTheOthers) {
    const std::vector<Request> requests = {
        {0, 16},    {1, 16},    {15, 16},   {16, 16},   {17, 16}, {100, 0},
        {1023, 16}, {1024, 16}, {1025, 16}, {5000, 16}, {24, 64}, {3000, 128},
    };
    BlockPool pool;
    std::vector<void*> blocks;
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const auto [size, alignment] = requests[index];
        void* block = pool.Allocate(size, alignment);
        ASSERT_NE(block, nullptr);
        const std::size_t wanted = alignment == 0 ? BlockPool::kAlignment : alignment;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % wanted, 0u)
            << size << " aligned to " << alignment;
        Fill(block, size, static_cast<unsigned char>(index + 1));
        blocks.push_back(block);
    }
    for (std::size_t index = 0; index < requests.size(); ++index) {
        EXPECT_TRUE(Holds(blocks[index], requests[index].size, static_cast<unsigned char>(index + 1)))
            << index;
        pool.Free(blocks[index]);
    }
    pool.Free(nullptr);
}

TEST(BlockPoolTest, AFreedSmallBlockServesTheNextRequestOfItsSizeAndALargeOneGoesBackToTheHeap) {
    BlockPool pool;
    void* small = pool.Allocate(40);
    EXPECT_EQ(pool.heapAllocations(), 1u);
    pool.Free(small);
    // 33 to 48 bytes share a block size.
    void* again = pool.Allocate(48);
    EXPECT_EQ(again, small);
    void* other = pool.Allocate(33);
    EXPECT_NE(other, small);
    EXPECT_EQ(pool.heapAllocations(), 2u);
    void* larger = pool.Allocate(49);
    EXPECT_EQ(pool.heapAllocations(), 3u);
    for (void* block : {again, other, larger}) pool.Free(block);

    for (int round = 0; round < 3; ++round) pool.Free(pool.Allocate(BlockPool::kLargestPooled + 1));
    EXPECT_EQ(pool.heapAllocations(), 6u);
    for (int round = 0; round < 3; ++round) pool.Free(pool.Allocate(64, 64));
    EXPECT_EQ(pool.heapAllocations(), 9u);

    // Once it gives back what it keeps, a request goes to the heap again.
    pool.ReleaseKept();
    pool.Free(pool.Allocate(48));
    EXPECT_EQ(pool.heapAllocations(), 10u);
    pool.Free(pool.Allocate(48));
    EXPECT_EQ(pool.heapAllocations(), 10u);
}

// What is reserved is taken from the heap at once, and that many blocks of the size class are then
// handed out (and written whole) without it.
TEST(BlockPoolTest, AReserveServesThatManyLaterBlocksOfItsSizeWithoutTheHeap) {
    BlockPool pool;
    pool.Reserve(72, 3);
    pool.Reserve(BlockPool::kLargestPooled + 1, 2);  // not pooled: nothing kept
    EXPECT_EQ(pool.heapAllocations(), 3u);
    std::vector<void*> blocks;
    for (const std::size_t size : {65u, 80u, 72u}) {
        blocks.push_back(pool.Allocate(size));
        Fill(blocks.back(), size, static_cast<unsigned char>(blocks.size()));
    }
    EXPECT_EQ(pool.heapAllocations(), 3u);
    blocks.push_back(pool.Allocate(80));
    EXPECT_EQ(pool.heapAllocations(), 4u) << "past the reserve";
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_TRUE(Holds(blocks[index], 65, static_cast<unsigned char>(index + 1))) << index;
    }
    for (void* block : blocks) pool.Free(block);
}

// Threads allocating and freeing at once, each block checked before it goes back: no block is handed
// to two owners, and the pool takes no more from the heap than the threads hold at once.
TEST(BlockPoolTest, ThreadsSharingThePoolNeverShareABlock) {
    constexpr int kThreads = 4;
    constexpr int kHeld = 64;
    constexpr int kRounds = 200;
    BlockPool pool;
    std::vector<std::thread> threads;
    std::vector<int> broken(kThreads, 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&pool, &broken, thread] {
            const auto seed = static_cast<unsigned char>(thread + 1);
            std::vector<void*> held(kHeld);
            for (int round = 0; round < kRounds; ++round) {
                for (int slot = 0; slot < kHeld; ++slot) {
                    held[slot] = pool.Allocate(static_cast<std::size_t>(16 + slot % 4 * 16));
                    Fill(held[slot], 16, seed);
                }
                for (void* block : held) {
                    if (!Holds(block, 16, seed)) ++broken[static_cast<std::size_t>(thread)];
                    pool.Free(block);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(broken[static_cast<std::size_t>(thread)], 0);
    EXPECT_LE(pool.heapAllocations(), static_cast<std::size_t>(kThreads * kHeld));
}

}  // namespace
}  // namespace platform
