#include "platform/core/BlockPool.h"

#include "PhysicsTestSupport.h"
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::testing {
namespace {

class BulletMemoryTest : public PhysicsTest {};

TEST_F(BulletMemoryTest, BulletAllocatesThroughThePoolAndItsFreedObjectsServeTheNextOnes) {
    const BlockPool& pool = BlockPool::Shared();
    // More than the pool can be keeping of their size from the scenes before.
    std::vector<std::unique_ptr<btBoxShape>> shapes(5000);
    const auto makeAll = [&shapes] {
        for (auto& shape : shapes) shape = std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f));
    };
    const std::size_t before = pool.heapAllocations();
    makeAll();
    const std::size_t made = pool.heapAllocations();
    EXPECT_GT(made, before);
    for (auto& shape : shapes) shape.reset();
    makeAll();
    EXPECT_EQ(pool.heapAllocations(), made);
}

// A static box that the game moves every step, as the road's tiles and coins are moved, goes from
// Bullet's static tree to its moving tree and back, with a body resting on the ground: once running,
// all that Bullet frees it takes back from the pool.
TEST_F(BulletMemoryTest, AWorldThatMovesStaticCollidersEveryStepTakesNoMoreFromTheHeap) {
    const BlockPool& pool = BlockPool::Shared();
    Box("Ground", {0.0f, -0.5f, 0.0f}, {50.0f, 1.0f, 50.0f});
    Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    GameObject& tile = Box("Tile", {5.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
    GameObject& coin = Trigger("Coin", {0.0f, 0.5f, 3.0f}, {0.5f, 0.5f, 0.5f});
    const auto moveAndStep = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            tile.transform().SetPosition({5.0f, 0.0f, static_cast<float>(step % 10)});
            coin.transform().SetPosition({0.0f, 0.5f, 3.0f + static_cast<float>(step % 7)});
            Steps(1);
        }
    };
    moveAndStep(50);
    const std::size_t running = pool.heapAllocations();
    moveAndStep(200);
    EXPECT_EQ(pool.heapAllocations(), running);
}

}  // namespace
}  // namespace platform::testing
