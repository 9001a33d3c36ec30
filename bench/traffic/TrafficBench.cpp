// One simulated second of racing (60 frames, 50 physics steps) with the full traffic pool through the
// engine, against the irreducible work: bare Bullet steps of the same bodies plus the queries the
// traffic and the player's car make each physics step (one sphere cast per car, three player rays).
// Run by hand: build-traffic/bench/traffic/traffic_bench
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "race/TZ_GamePlayHandler.h"
#include "scenes/ProjectSettings.h"
#include "scenes/TrafficTemplates.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "bench/support/AllocationCounter.h"
#include "bench/support/PhysicsStopwatch.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 60;
// BareRace::Step moves its world by 0.02 s, so 50 steps make the same simulated second as the 60
// engine frames of RunSecond. Change the two together, or the race benchmarks no longer cover
// equal time.
constexpr int kStepsPerSecond = 50;
constexpr int kWarmUpSeconds = 20;
// Used as a fixed iteration count, one iteration being one simulated second: a repetition covers
// 1800 engine frames in one benchmark and 1500 bare steps in the other.
constexpr int kMeasuredSeconds = 30;
constexpr float kPlayerSpeed = 30.0f;  // 108 km/h
// Full edge lengths, as the engine's collider takes them; Bullet's box shape wants half extents,
// so BareRace halves them.
const Vec3 kPlayerSize{1.9f, 1.3f, 4.4f};
constexpr float kPlayerHeight = 0.9f;

// May be called again in the same process: the folder is then already there, which
// create_directories accepts, and the file is written afresh. The process id keeps benchmarks
// running at the same time apart.
std::filesystem::path AssetFolder() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("traffic_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // engine is given the folder.
    std::ofstream(folder / "TZ_VexaroProperties.json") << R"({"trafficCarsLayer": "TrafficCar"})";
    return folder;
}

// The race: a kinematic stand-in for the player's car at x 0 driving +z, the camera behind it, the
// race scene's traffic (40 cars, four lanes, booster stand-ins) in one-way mode.
struct TrafficRace {
    // Building a race also runs its warm-up, so a benchmark must create it before its timed loop.
    // The stopwatch is made in the initialiser list because it needs the engine before the body
    // below adds any collider or rigid body.
    TrafficRace() : engine({nullptr, AssetFolder(), 20240611}), physics(engine) {
        scenes::ApplyProjectSettings(engine);
        scenes::RegisterTrafficTemplates(engine);
        auto& session =
            platform::GameObject::Create("TZ_GamePlayHandler").AddComponent<game::TZ_GamePlayHandler>();
        // The component is switched off, and the state of a running one-way race is written into
        // its fields by hand.
        session.SetEnabled(false);
        session.gameStarted = true;
        session.mode = game::TZ_GamePlayHandler::Mode::OneWay;

        player = &platform::GameObject::Create("Player");
        player->SetLayer(scenes::layers::kPlayerCar);
        player->transform().SetPosition({0.0f, kPlayerHeight, 0.0f});
        player->AddComponent<platform::BoxCollider>().SetSize(kPlayerSize);
        // RunSecond moves the player through its transform, so the body has to follow that instead
        // of forces and contacts.
        player->AddComponent<platform::RigidBody>().SetKinematic(true);
        platform::GameObject& view = platform::GameObject::Create("Main Camera");
        view.SetTag("MainCamera");
        view.AddComponent<platform::Camera>();
        // As a child of the player the camera needs no code of its own to follow: with the player
        // at height 0.9 it sits at height 3.4, 6 units behind.
        view.transform().SetParent(&player->transform(), false);
        view.transform().SetLocalPosition({0.0f, 2.5f, -6.0f});
        pool = &scenes::BuildRaceTraffic();
        // 20 seconds are 1200 engine steps, in which the player covers 600 units, so the callers
        // find traffic that is already under way.
        for (int second = 0; second < kWarmUpSeconds; ++second) RunSecond();
    }

    // Moves the player by 30 / 60 = 0.5 units before each engine step, so that the frame works
    // with the new position. After 60 frames the player is 30 units further on.
    void RunSecond() {
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            player->transform().Translate({0.0f, 0.0f, kPlayerSpeed / kFramesPerSecond},
                                          platform::Space::World);
            engine.Step(1.0 / kFramesPerSecond);
        }
    }

    // Members are built in the order declared, so the engine must stay above the stopwatch, which
    // adds its marks to it. Those marks keep references into the stopwatch, so a race has to stay
    // where it was built.
    platform::Engine engine;
    bench::PhysicsStopwatch physics;
    platform::GameObject* player = nullptr;
    game::TZ_TrafficPooling* pool = nullptr;
};

// Times whole seconds with its own clock and takes the physics share from the stopwatch; the logic
// is what remains. With 900 us in total and 600 us in physics steps, logic_us is 300, and that
// includes moving the player.
void BM_TrafficRaceSecond(benchmark::State& state) {
    TrafficRace race;
    // The stopwatch has been running since the race was built; without the reset the 20 warm-up
    // seconds would be spread over the measured ones.
    race.physics.Reset();
    // Compared with the count after the run, this shows whether active boosters pile up while the
    // race goes on.
    const std::size_t boostersBefore = race.pool->_activeBoosters.size();
    Clock::duration total{};
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        const auto start = Clock::now();
        race.RunSecond();
        total += Clock::now() - start;
    }
    // One iteration is one simulated second, so dividing by the iterations gives the cost per
    // second raced.
    const auto seconds = static_cast<double>(state.iterations());
    const auto physics = std::chrono::duration<double, std::micro>(race.physics.total()).count() / seconds;
    state.counters["physics_us"] = physics;
    state.counters["logic_us"] = std::chrono::duration<double, std::micro>(total).count() / seconds - physics;
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / (seconds * kFramesPerSecond);
    int active = 0;
    // The pool's list also holds cars that are switched off at the moment, so its size would not
    // tell how many are driving.
    for (const auto& car : race.pool->_trafficCars) active += car->gameObject().activeSelf() ? 1 : 0;
    state.counters["active_cars"] = active;
    state.counters["boosters_before"] = static_cast<double>(boostersBefore);
    state.counters["boosters_after"] = static_cast<double>(race.pool->_activeBoosters.size());
}

// The look-ahead of every active car for one physics step, in the race's world after the warm-up: the
// cars' own obstacle checks through the engine's sphere cast, against the same sweeps made by Bullet's
// convex sweep of that world (its iterative cast on each shape met). Each reports the hits per step and
// the sum of their distances, which agree. Side by side under callgrind:
//   --toggle-collect='*EngineLookAhead*' --toggle-collect='*BulletLookAhead*'
// then each function's inclusive count over its 50 calls and active_cars casts per call.
struct LookAhead {
    int hits = 0;
    double distances = 0.0;
};

// Kept out of line so that the callgrind pattern above finds a function of this name to switch on.
[[gnu::noinline]] LookAhead EngineLookAhead(const TrafficRace& race) {
    LookAhead result;
    for (const auto& car : race.pool->_trafficCars) {
        if (!car->gameObject().activeSelf()) continue;
        car->CheckFrontObstacle(car->transform().forward());
        // The check leaves its result in the car's `distance`. A value below 50, the length of the
        // sweep in BulletLookAhead, counts as a hit, which matches hasHit() there: a fraction
        // below 1.
        if (car->distance < 50.0f) {
            ++result.hits;
            result.distances += car->distance;
        }
    }
    return result;
}

// Bullet's sweep with the engine's rules: the traffic layer only, not the caster's own body, and no
// shape that overlaps the sphere at its start.
struct TrafficSweep final : btCollisionWorld::ClosestConvexResultCallback {
    TrafficSweep(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestConvexResultCallback(from, to), own_(own) {
        // Bullet tests the filter both ways. With all group bits set, the sweep passes the mask of
        // any body that accepts at least one group, and the mask below alone picks the layer.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = 1 << scenes::layers::kTrafficCar;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Leaves the caster's body out at the broad phase, before any sweep is made against its
        // shape.
        return proxy->m_clientObject != own_ && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Returning the closest fraction so far, without storing anything, lets the search go on.
        // After an overlap at 0, a car met at fraction 0.4 can still become the hit, 20 units
        // away; if the overlap were stored, nothing further off could replace it.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

  private:
    const btCollisionObject* own_;
};

// Sweeps from half a unit above each active car to 50 units along its forward axis and turns the
// hit fraction into a distance: 0.3 gives 15. The world comes from the global Physics::World(),
// not from `race`, so the race passed in must be the one whose engine that world belongs to.
[[gnu::noinline]] LookAhead BulletLookAhead(const TrafficRace& race, const btSphereShape& sphere) {
    LookAhead result;
    btCollisionWorld& world = platform::Physics::World().bulletWorld();
    for (const auto& car : race.pool->_trafficCars) {
        if (!car->gameObject().activeSelf()) continue;
        const platform::Vec3 start = car->transform().position() + platform::math::Up() * 0.5f;
        const platform::Vec3 end = start + car->transform().forward() * 50.0f;
        const btVector3 from(start.x, start.y, start.z);
        const btVector3 to(end.x, end.y, end.z);
        TrafficSweep sweep(from, to, car->rigid->bulletBody());
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), sweep);
        if (sweep.hasHit()) {
            ++result.hits;
            result.distances += 50.0 * sweep.m_closestHitFraction;
        }
    }
    return result;
}

// Runs after the timed loop. `result` is that of the last iteration, not a sum, while
// `allocations` covers all iterations: with 50 iterations and 30 active cars it is divided by 1500
// casts. Counting the active cars here is valid because the look-ahead loops never step the
// engine, so no car is switched on or off in between.
void ReportLookAhead(benchmark::State& state, const TrafficRace& race, const LookAhead& result,
                     std::uint64_t allocations) {
    int active = 0;
    for (const auto& car : race.pool->_trafficCars) active += car->gameObject().activeSelf() ? 1 : 0;
    state.counters["active_cars"] = active;
    state.counters["hits"] = result.hits;
    state.counters["distance_sum"] = result.distances;
    state.counters["allocs/cast"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * active);
}

// The world stands still during the loop, so each iteration repeats the same casts and the last
// result speaks for all.
void BM_LookAheadCasts(benchmark::State& state) {
    TrafficRace race;
    // Both casts see the world as the next step will: the cars the pool re-spawned placed.
    platform::Physics::SyncTransforms();
    LookAhead result;
    const bench::AllocationScope allocations;
    for (auto _ : state) result = EngineLookAhead(race);
    ReportLookAhead(state, race, result, allocations.Count());
}

// The setup has to mirror BM_LookAheadCasts, since hits and distance sums can only be compared on
// the same road.
void BM_LookAheadBulletSweeps(benchmark::State& state) {
    TrafficRace race;
    platform::Physics::SyncTransforms();
    const btSphereShape sphere(1.0f);
    LookAhead result;
    const bench::AllocationScope allocations;
    for (auto _ : state) result = BulletLookAhead(race, sphere);
    ReportLookAhead(state, race, result, allocations.Count());
}

// The bodies of the race as they stand after the warm-up, straight in Bullet: the active cars with
// their trigger volumes (moved with the cars), the kinematic player. Each step sets every car's
// velocity, sweeps one sphere per car and casts the player's three rays, then steps the world.
class BareRace {
  public:
    // Takes a snapshot of a warmed-up race: sizes, masses, poses and speeds are copied into Bullet
    // objects owned here, so nothing refers to the local race once the constructor returns.
    BareRace() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Bullet then refreshes the bounding boxes of active objects only. The player and the
        // triggers therefore have deactivation disabled, and Step wakes each car.
        world_.setForceUpdateAllAabbs(false);
        TrafficRace race;
        for (const auto& entry : race.pool->_trafficCars) {
            const game::TZ_TrafficCar& car = *entry;
            if (car.gameObject().activeSelf()) AddCar(car);
        }
        const Vec3 start = race.player->transform().position();
        playerShape_ = std::make_unique<btBoxShape>(ToBullet(kPlayerSize * 0.5f));
        player_ = std::make_unique<btRigidBody>(0.0f, nullptr, playerShape_.get());
        // Mass 0 made the body static; these flags replace that, so it counts as kinematic and can
        // be moved every step.
        player_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        player_->setActivationState(DISABLE_DEACTIVATION);
        player_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(start)));
        world_.addRigidBody(player_.get(), kPlayerGroup, -1);
        playerZ_ = start.z;
        // One simulated second passes here, so the allocations for the first contacts fall before
        // the benchmark starts to count.
        for (int step = 0; step < kStepsPerSecond; ++step) Step();
    }
    // The world holds plain pointers, and the bodies, declared after it, are destroyed before it.
    // They must be taken out first, or the world's own destructor would reach freed objects.
    ~BareRace() {
        for (auto& car : cars_) {
            world_.removeCollisionObject(car.trigger.get());
            world_.removeRigidBody(car.body.get());
        }
        world_.removeRigidBody(player_.get());
    }
    BareRace(const BareRace&) = delete;
    BareRace& operator=(const BareRace&) = delete;

    // Moves the player, steers each car by what its sweep meets, casts the player's rays, and
    // steps the world last, so that the new velocities take effect in this same step.
    void Step() {
        constexpr float kStep = 0.02f;
        playerZ_ += kPlayerSpeed * kStep;
        player_->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, kPlayerHeight, playerZ_)));
        for (Car& car : cars_) {
            btTransform pose = car.body->getWorldTransform();
            // The pool's recycling, so the road around the player stays as full.
            if (pose.getOrigin().z() < playerZ_ - 100.0f) {
                // With the player at z 1000, a car at 899 goes to 1299. `pose` is a copy, so it
                // must be written back to the body; the sweep below then starts from the new
                // place.
                pose.getOrigin().setZ(pose.getOrigin().z() + 400.0f);
                car.body->setWorldTransform(pose);
            }
            const btVector3 forward = pose.getBasis().getColumn(2);
            const btVector3 origin = pose.getOrigin() + btVector3(0.0f, 0.5f, 0.0f);
            StartOverlapIgnoringSweep sweep(origin, origin + forward * 50.0f);
            // Only the cars' bodies are in this group, so the player and the trigger volumes are
            // never hit.
            sweep.m_collisionFilterMask = kTrafficGroup;
            world_.convexSweepTest(&castSphere_, btTransform(btQuaternion::getIdentity(), origin),
                                   btTransform(btQuaternion::getIdentity(), origin + forward * 50.0f), sweep);
            const float distance = sweep.hasHit() ? 50.0f * sweep.m_closestHitFraction : 50.0f;
            // Full speed with 50 units free, none at 10 or less, and linear in between: at 30
            // units a car with speed 20 aims for 10.
            const float speed = car.speed * std::clamp((distance - 10.0f) / 40.0f, 0.0f, 1.0f);
            // Closes 3 * 0.02 = 6% of the gap to the wanted velocity each step: from 20 towards 0,
            // the first step gives 18.8.
            car.body->setLinearVelocity(car.body->getLinearVelocity().lerp(forward * speed, 3.0f * kStep));
            // Yaw is left free by the angular factor, so this takes away any spin that contacts
            // gave the car in the last step.
            car.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            // A car held up in a queue could otherwise fall asleep, and Bullet would stop moving
            // it and refreshing its bounding box.
            car.body->activate();
            // The trigger is a separate object that nothing ties to the body, so it is placed by
            // hand, at the car's pose before this world step.
            car.trigger->setWorldTransform(pose *
                                           btTransform(btQuaternion::getIdentity(), car.triggerOffset));
        }
        const btVector3 eye(0.0f, kPlayerHeight, playerZ_);
        // Each vector is a whole ray: 2 units to either side and 40 ahead. They start inside the
        // player's own box, which the traffic mask leaves out.
        for (const btVector3& direction :
             {btVector3(-2.0f, 0.0f, 0.0f), btVector3(2.0f, 0.0f, 0.0f), btVector3(0.0f, 0.0f, 40.0f)}) {
            btCollisionWorld::ClosestRayResultCallback ray(eye, eye + direction);
            ray.m_collisionFilterMask = kTrafficGroup;
            world_.rayTest(eye, eye + direction, ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
        // With 0 as the limit of substeps Bullet makes exactly one step of the given length. Its
        // default would cut time into 1/60 s pieces and carry the remainder over, so the work per
        // call would vary.
        world_.stepSimulation(kStep, 0);
    }

  private:
    static constexpr int kTrafficGroup = 1 << scenes::layers::kTrafficCar;
    static constexpr int kPlayerGroup = 1 << scenes::layers::kPlayerCar;
    static constexpr int kDefaultGroup = 1;

    // The engine's rule: a shape that overlaps the sphere at its start (the car's own body) is no hit.
    struct StartOverlapIgnoringSweep final : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    };

    // Owns everything Bullet points to for one car. The objects live on the heap, so their
    // addresses hold when a Car is moved into `cars_` or the vector grows. Members are destroyed
    // from the last up, so the body goes before the shapes it uses.
    struct Car {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btBoxShape> triggerShape;
        std::unique_ptr<btCollisionObject> trigger;
        btVector3 triggerOffset;
        float speed;
    };

    static btVector3 ToBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }

    void AddCar(const game::TZ_TrafficCar& source) {
        Car car;
        const platform::BoxCollider& box = *source.bodyCollider;
        car.shape = std::make_unique<btBoxShape>(ToBullet(box.size() * 0.5f));
        car.compound = std::make_unique<btCompoundShape>();
        // A Bullet box is centred on its body's origin, while the collider may have an offset
        // centre; the compound carries that offset and keeps the body's origin at the car's
        // position.
        car.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(box.center())),
                                    car.shape.get());
        const float mass = source.rigid->mass();
        btVector3 inertia;
        car.shape->calculateLocalInertia(mass, inertia);
        car.body = std::make_unique<btRigidBody>(mass, nullptr, car.compound.get(), inertia);
        const Vec3 position = source.transform().position();
        car.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
        car.body->setFriction(0.3f);
        // No ground is added to this world: the zero y factor keeps the cars at their height
        // against gravity, and the next line lets them turn about the vertical axis only.
        car.body->setLinearFactor(btVector3(1.0f, 0.0f, 1.0f));
        car.body->setAngularFactor(btVector3(0.0f, 1.0f, 0.0f));
        car.body->setLinearVelocity(ToBullet(source.rigid->velocity()));
        world_.addRigidBody(car.body.get(), kTrafficGroup, -1);

        const platform::BoxCollider& volume = *source.triggerCollider;
        car.triggerShape = std::make_unique<btBoxShape>(ToBullet(volume.size() * 0.5f));
        car.trigger = std::make_unique<btCollisionObject>();
        car.trigger->setCollisionShape(car.triggerShape.get());
        // Overlaps with the volume are still found, but it pushes nothing. It is kinematic because
        // Step sets its pose.
        car.trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        car.trigger->forceActivationState(DISABLE_DEACTIVATION);
        car.triggerOffset = ToBullet(volume.transform().localPosition());
        world_.addCollisionObject(car.trigger.get(), kDefaultGroup, -1);
        car.speed = source.maximumSpeed;
        cars_.push_back(std::move(car));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Built from pointers to the four members above, so it must stay below them and above the
    // bodies it holds.
    btDiscreteDynamicsWorld world_;
    btSphereShape castSphere_{1.0f};
    std::vector<Car> cars_;
    std::unique_ptr<btBoxShape> playerShape_;
    std::unique_ptr<btRigidBody> player_;
    float playerZ_ = 0.0f;
};

void BM_BareRaceSecond(benchmark::State& state) {
    BareRace race;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        for (int step = 0; step < kStepsPerSecond; ++step) race.Step();
    }
    // Divided by 60 frames, although the loop makes 50 steps, so that the figure compares directly
    // with the one from BM_TrafficRaceSecond.
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) /
                                     (static_cast<double>(state.iterations()) * kFramesPerSecond);
}

// Each repetition calls the function anew, so it builds and warms up its own race outside the
// timed loop.
BENCHMARK(BM_TrafficRaceSecond)->Iterations(kMeasuredSeconds)->Repetitions(9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaceSecond)->Iterations(kMeasuredSeconds)->Repetitions(9)->Unit(benchmark::kMicrosecond);
// 50 iterations stand for the physics steps of one simulated second.
BENCHMARK(BM_LookAheadCasts)->Iterations(kStepsPerSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAheadBulletSweeps)->Iterations(kStepsPerSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
