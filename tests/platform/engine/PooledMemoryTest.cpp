#include "platform/core/BlockPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

#include "EngineTestSupport.h"

#include <vector>

namespace platform::testing {
namespace {

class Waiter : public Behaviour {
  public:
    Routine OneFrame() {
        co_await NextFrame{};
        ++finished;
    }
    int finished = 0;
};

using PooledMemoryTest = EngineTest;

// More at once than the pool can be keeping from the tests before, so that the first round must take
// memory and the second must not.
constexpr int kMany = 3000;

TEST_F(PooledMemoryTest, ObjectsMadeAfterOthersWereDestroyedTakeTheirMemory) {
    const BlockPool& pool = BlockPool::Shared();
    const auto makeAndDestroy = [this] {
        std::vector<GameObject*> made;
        for (int index = 0; index < kMany; ++index) made.push_back(&GameObject::Create("Emitter"));
        for (GameObject* object : made) Destroy(*object);
        StepFrames(1);
    };
    const std::size_t before = pool.heapAllocations();
    makeAndDestroy();
    const std::size_t made = pool.heapAllocations();
    EXPECT_GT(made, before);
    makeAndDestroy();
    EXPECT_EQ(pool.heapAllocations(), made);
}

// The pool keeps blocks only within a scene: a scene change gives them back to the heap, for the next
// scene's objects of whatever size.
TEST_F(PooledMemoryTest, ASceneChangeGivesTheKeptMemoryBack) {
    const BlockPool& pool = BlockPool::Shared();
    engine.Scenes().AddToBuild("First", [] {});
    engine.Scenes().AddToBuild("Second", [] {});
    engine.Scenes().LoadScene("First");
    StepFrames(1);
    std::vector<GameObject*> made;
    for (int index = 0; index < kMany; ++index) made.push_back(&GameObject::Create("Emitter"));
    for (GameObject* object : made) Destroy(*object);
    StepFrames(1);
    engine.Scenes().LoadScene("Second");
    StepFrames(1);
    const std::size_t before = pool.heapAllocations();
    Destroy(GameObject::Create("Emitter"));
    EXPECT_GT(pool.heapAllocations(), before);
}

TEST_F(PooledMemoryTest, RoutinesStartedAfterOthersEndedTakeTheirFrames) {
    const BlockPool& pool = BlockPool::Shared();
    Waiter& waiter = GameObject::Create("Waiter").AddComponent<Waiter>();
    StepFrames(1);
    const auto runMany = [&] {
        for (int index = 0; index < kMany; ++index) waiter.StartRoutine(waiter.OneFrame());
        StepFrames(2);
    };
    const std::size_t before = pool.heapAllocations();
    runMany();
    const std::size_t made = pool.heapAllocations();
    EXPECT_GT(made, before);
    runMany();
    EXPECT_EQ(pool.heapAllocations(), made);
    EXPECT_EQ(waiter.finished, 2 * kMany);
}

}  // namespace
}  // namespace platform::testing
