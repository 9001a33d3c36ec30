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

// A pool's cars as a race makes them: each made (a body with an offset box and a trigger volume
// below it) and switched off at once, then brought into use one after another in the middle of the
// race, where as many cars have been about before. Each takes nothing from the heap, and stands, is
// hit and is placed as a car made there; so does one resized while it waited (its shape made anew).
TEST_F(BulletMemoryTest, APooledCarFirstUsedInTheRaceTakesNothingFromTheHeapAndIsPlacedAsAnyCar) {
    const BlockPool& pool = BlockPool::Shared();
    Box("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    constexpr int kCars = 6;
    const auto makeCar = [this](Vec3 position) -> GameObject& {
        GameObject& car = GameObject::Create("Car");
        car.transform().SetPosition(position);
        auto& body = car.AddComponent<BoxCollider>();
        body.SetSize({2.0f, 1.0f, 4.0f});
        body.SetCenter({0.0f, 0.5f, 0.0f});
        car.AddComponent<RigidBody>().SetMass(1000.0f);
        Trigger("Volume", {}, {2.0f, 1.0f, 6.0f}).transform().SetParent(&car.transform(), false);
        return car;
    };
    // Cars in the air (their contacts stay out of the count) at the race's other end, for a while.
    std::vector<GameObject*> others;
    const auto place = [](GameObject& car, int index, float z) {
        car.transform().SetPosition({5.0f * static_cast<float>(index), 20.0f, z});
    };
    for (int index = 0; index < kCars; ++index) others.push_back(&makeCar({}));
    std::vector<GameObject*> cars;
    for (int index = 0; index < kCars; ++index) {
        cars.push_back(&makeCar({}));
        cars.back()->SetActive(false);
    }
    cars.back()->GetComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 4.0f});
    for (int index = 0; index < kCars; ++index)
        place(*others[static_cast<std::size_t>(index)], index, -20.0f);
    Steps(5);
    for (GameObject* other : others) other->SetActive(false);
    Steps(5);

    const auto bringIn = [&](int index) {
        place(*cars[static_cast<std::size_t>(index)], index, 20.0f);
        cars[static_cast<std::size_t>(index)]->SetActive(true);
        Steps(5);
    };
    const std::size_t running = pool.heapAllocations();
    for (int index = 0; index + 1 < kCars; ++index) bringIn(index);
    EXPECT_EQ(pool.heapAllocations(), running);
    bringIn(kCars - 1);

    // The others back where they were: the pooled cars stand, are hit and overlap as these do.
    for (int index = 0; index < kCars; ++index) {
        place(*others[static_cast<std::size_t>(index)], index, -20.0f);
        others[static_cast<std::size_t>(index)]->SetActive(true);
    }
    others.back()->GetComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 4.0f});
    Steps(200);
    for (std::size_t index = 0; index < cars.size(); ++index) {
        SCOPED_TRACE(index);
        const Vec3 pooled = cars[index]->transform().position();
        EXPECT_NEAR(pooled.y, others[index]->transform().position().y, 1e-3f) << "standing on the ground";
        const auto hit = Physics::Raycast(pooled + Vec3{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                                          kAllLayersMask, TriggerRule::Ignore);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->rigidBody.Get(), &Body(*cars[index]));
        const float height = index + 1 == cars.size() ? 2.0f : 1.0f;
        EXPECT_NEAR(hit->point.y, pooled.y + 0.5f + 0.5f * height, 1e-3f) << "its box as sized";
        const auto volume = Physics::Raycast(pooled + Vec3{0.0f, 0.25f, 10.0f}, {0.0f, 0.0f, -1.0f}, 20.0f,
                                             kAllLayersMask, TriggerRule::Collide);
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->gameObject->name(), "Volume") << "its trigger volume in place, 3 ahead";
        EXPECT_NEAR(volume->distance, 7.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace platform::testing
