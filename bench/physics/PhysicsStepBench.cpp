// One physics step of a race-sized scene through the engine, against a bare Bullet world holding the
// same bodies. Run by hand: build-physics/bench/physics/physics_bench
#include "bench/support/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <new>
#include <vector>

namespace {

using platform::Vec3;

// The scene: 40 road tiles of 12 x 1 x 50 along +z, 40 traffic cars of 1500 kg on four lanes, one
// 2000 kg player car and 6 trigger boxes over the road.
constexpr int kTiles = 40;
constexpr int kCars = 40;
constexpr int kTriggers = 6;
// Both the length of a tile and the spacing of tile centres, so the tiles join without gaps: 40 x
// 50 m is the 2 km road.
constexpr float kTileLength = 50.0f;
const Vec3 kTileSize{12.0f, 1.0f, kTileLength};
const Vec3 kCarSize{2.0f, 1.5f, 4.5f};
const Vec3 kTriggerSize{12.0f, 4.0f, 2.0f};
constexpr int kWarmUpSteps = 50;
constexpr int kMeasuredSteps = 1500;  // 30 s of driving stays on the 2 km road

// Centred half a metre down, the 1 m thick tile has its top at y = 0, where the cars stand.
Vec3 TilePosition(int index) {
    return {0.0f, -0.5f, static_cast<float>(index) * kTileLength};
}
// Four cars to a row, rows 25 m apart; the integer division picks the row. Index 5 is lane 1, row
// 1: x = -1.5, z = 45. At y = 0.75, half the car's height, it just touches the road.
Vec3 CarPosition(int index) {
    return {static_cast<float>(index % 4) * 3.0f - 4.5f, 0.75f,
            20.0f + static_cast<float>(index / 4) * 25.0f};
}
// The speed depends only on the lane (15, 18, 21 or 24 m/s), so cars of one lane start with equal
// speeds and don't close up on each other.
Vec3 CarVelocity(int index) {
    return {0.0f, 0.0f, 15.0f + static_cast<float>(index % 4) * 3.0f};
}
// Starts behind the traffic and between the inner lanes. Its body spans x from -1 to 1 while the
// inner cars reach in to 0.5 on either side, so at 30 m/s against their 18 and 21 it runs up
// against them.
Vec3 PlayerPosition() {
    return {0.0f, 0.75f, 5.0f};
}
Vec3 PlayerVelocity() {
    return {0.0f, 0.0f, 30.0f};
}
// From z = 100 to 850; 4 m high and centred at y = 2, each box stands on the road across its full
// width.
Vec3 TriggerPosition(int index) {
    return {0.0f, 2.0f, 100.0f + static_cast<float>(index) * 150.0f};
}

// Builds the scene from engine components with the same positions, sizes and masses that BareWorld
// uses. A change to one has to be made in the other, or the two timings no longer compare.
void BM_EngineStep(benchmark::State& state) {
    platform::Engine engine({});
    using platform::BoxCollider;
    using platform::GameObject;
    using platform::RigidBody;
    auto box = [](Vec3 position, Vec3 size) -> GameObject& {
        GameObject& object = GameObject::Create("Box");
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    };
    auto car = [&box](Vec3 position, Vec3 velocity, float mass) {
        GameObject& object = box(position, kCarSize);
        // Without friction the road does not brake the cars, which get their velocity only once.
        object.GetComponent<BoxCollider>()->SetFriction(0.0f);
        auto& body = object.AddComponent<RigidBody>();
        body.SetMass(mass);
        // Leaves movement along x and z and turning about y, the same freedom that BareWorld::Car
        // grants through its linear and angular factors.
        body.SetConstraints(platform::BodyConstraints::FreezePositionY |
                            platform::BodyConstraints::FreezeRotationX |
                            platform::BodyConstraints::FreezeRotationZ);
        body.SetVelocity(velocity);
    };
    for (int index = 0; index < kTiles; ++index) box(TilePosition(index), kTileSize);
    for (int index = 0; index < kCars; ++index) car(CarPosition(index), CarVelocity(index), 1500.0f);
    car(PlayerPosition(), PlayerVelocity(), 2000.0f);
    for (int index = 0; index < kTriggers; ++index) {
        box(TriggerPosition(index), kTriggerSize).GetComponent<BoxCollider>()->SetTrigger(true);
    }
    // One second of simulated time, so that what the first steps set up is neither timed nor
    // counted as allocations.
    for (int step = 0; step < kWarmUpSteps; ++step) engine.Step(0.02);

    const bench::AllocationScope allocations;
    for (auto _ : state) engine.Step(0.02);
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(platform::Physics::World().bodyCount());
}

// The same bodies straight in Bullet, set up as the engine sets them up.
class BareWorld {
  public:
    BareWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Bullet then refreshes the bounding boxes of active objects only, which spares it the
        // tiles and triggers put to sleep below.
        world_.setForceUpdateAllAabbs(false);
        for (int index = 0; index < kTiles; ++index) {
            btCollisionObject& tile = Object(TilePosition(index), kTileSize);
            tile.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            tile.forceActivationState(ISLAND_SLEEPING);
            // Group 1 with mask -1 is given to every object here, so the group filter turns no
            // pair away.
            world_.addCollisionObject(&tile, 1, -1);
        }
        for (int index = 0; index < kCars; ++index) Car(CarPosition(index), CarVelocity(index), 1500.0f);
        Car(PlayerPosition(), PlayerVelocity(), 2000.0f);
        for (int index = 0; index < kTriggers; ++index) {
            btCollisionObject& trigger = Object(TriggerPosition(index), kTriggerSize);
            // Overlaps with a trigger are still detected, but nothing is pushed back.
            trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_STATIC_OBJECT);
            trigger.forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(&trigger, 1, -1);
        }
    }
    // The vectors are declared after world_ and so are destroyed before it; without these removals
    // the world's own destructor would reach into freed objects.
    ~BareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // With 0 substeps Bullet takes exactly one step of the given length instead of collecting time
    // for fixed steps, so each call is one 0.02 s step.
    void Step() { world_.stepSimulation(0.02f, 0); }

  private:
    // btBoxShape wants half extents, hence the 0.5: a car of 2 x 1.5 x 4.5 becomes 1 x 0.75 x
    // 2.25. Bullet keeps the shape's address, which stays valid as the vector grows because it
    // holds pointers.
    btBoxShape& Shape(Vec3 size) {
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        return *shapes_.back();
    }
    // Doesn't add the object to the world; the caller first sets its flags and activation state.
    btCollisionObject& Object(Vec3 position, Vec3 size) {
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *objects_.back();
        object.setCollisionShape(&Shape(size));
        object.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
        return object;
    }
    void Car(Vec3 position, Vec3 velocity, float mass) {
        btBoxShape& shape = Shape(kCarSize);
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        btRigidBody& body = *bodies_.back();
        // The body has no motion state to take its pose from, so the pose is set here, before
        // addRigidBody enters it in the broadphase.
        body.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
        body.setFriction(0.0f);
        // The zero for y also keeps gravity from pulling the car down.
        body.setLinearFactor(btVector3(1.0f, 0.0f, 1.0f));
        body.setAngularFactor(btVector3(0.0f, 1.0f, 0.0f));
        body.setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        world_.addRigidBody(&body, 1, -1);
    }

    // Members are built in this order: the dispatcher needs the configuration, and the world needs
    // all four before it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// Same warm-up, step length and allocation count as BM_EngineStep, so the difference between the
// two is what the engine adds to Bullet.
void BM_BareBulletStep(benchmark::State& state) {
    BareWorld world;
    for (int step = 0; step < kWarmUpSteps; ++step) world.Step();
    const bench::AllocationScope allocations;
    for (auto _ : state) world.Step();
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// The fixed iteration count makes both benchmarks time the same stretch of driving; each
// repetition builds its scene afresh.
BENCHMARK(BM_EngineStep)->Iterations(kMeasuredSteps)->Repetitions(9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Iterations(kMeasuredSteps)->Repetitions(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
