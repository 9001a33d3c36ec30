// One game second of the real race (60 frames, 50 physics steps): the day scene with its road,
// barriers and scenery, the full traffic pool, the player's car on the autopilot and the HUD, through
// the engine; against its floor, a bare Bullet world of the same bodies that makes the queries the
// race needs each step as the race makes them (one sphere sweep per traffic car past its own body, in
// the race's closed form; the autopilot's ray, the player's two side rays, and the vehicle's wheel rays
// with the car's own filter, all through the race's walk of the broadphase) and holds only the pairs
// whose callbacks a listener can act on; and against the same world on Bullet's defaults (every
// trigger pairs with every body, Bullet's own convex sweep and ray walk, the wheel rays test
// everything), for what those rules save.
// Run by hand: build/default/bench/race/race_bench (with RACE_BENCH_ALLOCATION_STACKS=1, BM_RaceSecond
// prints the call stacks of what its measured frames allocated).
#include "game/TZ_VexaroProperties.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BroadphaseRay.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereSweep.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/RaycastVehicle.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RaceScenario.h"
#include "traffic/TZ_TrafficCar.h"

#include "bench/support/AllocationCounter.h"
#include "bench/support/PhysicsStopwatch.h"
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::Vec3;
using platform::bullet::Pose;
using platform::bullet::ToBullet;
using platform::bullet::ToVec3;

constexpr int kFramesPerSecond = 60;
constexpr int kStepsPerSecond = 50;
constexpr float kStep = 1.0f / kStepsPerSecond;
constexpr int kWarmUpFrames = 20 * kFramesPerSecond;  // the countdown and the first seconds of the run
constexpr int kMeasuredSeconds = 10;                  // stays on the road the floor copied (1.2 km ahead)
constexpr float kAutopilotSpeed = 170.0f;             // km/h, as the headless race drives
constexpr const char* kStacksVariable = "RACE_BENCH_ALLOCATION_STACKS";

int PairCount(btCollisionWorld& world) {
    return world.getPairCache()->getNumOverlappingPairs();
}

// Pairs held after each physics step, summed (the engine runs it after the physics world's step).
class PairTally final : public platform::EngineSystem {
  public:
    void OnPhysicsStep(double) override {
        pairs += PairCount(platform::Physics::World().bulletWorld());
        ++steps;
    }
    double perStep() const {
        return steps > 0 ? static_cast<double>(pairs) / static_cast<double>(steps) : 0.0;
    }
    void Reset() { pairs = steps = 0; }

    long pairs = 0;
    long steps = 0;
};

// The race as the game runs it (the scenario kit the tests share), the player's car given over to the
// autopilot when it spawns.
struct Race {
    Race()
        : physics(scenario.engine()),
          pairs(scenario.engine().AddSystem<PairTally>()),
          allocations(scenario.engine().AddSystem<bench::FrameAllocations>()) {
        scenario.DriveOnAutopilot(kAutopilotSpeed);
        scenario.LoadRace();
        scenario.Step(1.0 / kFramesPerSecond, kWarmUpFrames);
    }

    // Not inlined, so that callgrind can count it by name (--toggle-collect='*RunSecond*').
    [[gnu::noinline]] void RunSecond() { scenario.Step(1.0 / kFramesPerSecond, kFramesPerSecond); }

    const game::TZ_PlayerHandler& player() const { return *scenario.player(); }

    scenes::RaceScenario scenario;
    bench::PhysicsStopwatch physics;
    PairTally& pairs;
    bench::FrameAllocations& allocations;
};

void BM_RaceSecond(benchmark::State& state) {
    Race race;
    race.physics.Reset();
    race.pairs.Reset();
    race.allocations.Reset();
    const double startDistance = race.player().distance;
    const bench::AllocationScope allocations;
    // Keeping stacks costs instructions at every allocation: only when asked.
    std::optional<bench::AllocationTrace> trace;
    if (std::getenv(kStacksVariable) != nullptr) trace.emplace();
    for (auto _ : state) race.RunSecond();
    const std::uint64_t made = allocations.Count();
    // A steady race frame allocates nothing.
    if (made > 0 && trace) trace->Print(stderr);
    if (made > 0 && !trace)
        std::fprintf(stderr, "%s=1 prints where the race frames allocated\n", kStacksVariable);
    const auto seconds = static_cast<double>(state.iterations());
    state.counters["physics_us"] =
        std::chrono::duration<double, std::micro>(race.physics.total()).count() / seconds;
    state.counters["allocs/frame"] = static_cast<double>(made) / (seconds * kFramesPerSecond);
    // How many of the frames allocated at all (the others allocated nothing), and the most one did.
    state.counters["allocating_frames"] = static_cast<double>(race.allocations.allocatingFrames());
    state.counters["frames"] = static_cast<double>(race.allocations.frames());
    state.counters["most_allocs"] = static_cast<double>(race.allocations.most());
    state.counters["pairs/step"] = race.pairs.perStep();
    state.counters["metres/s"] = (race.player().distance - startDistance) * 1000.0 / seconds;
    state.counters["crashed"] = race.player().crashed ? 1 : 0;
}

// What the bare Bullet world of the race states itself and what it leaves to Bullet's defaults.
enum class FloorRules {
    // The floor: the look-ahead swept in the race's closed form; a trigger pairs only with a body that
    // one of its listeners can act on (the race's trigger listeners, the barriers' protectors and the
    // coins, act on the player's car alone; the traffic's trigger volumes have none); the wheels hang
    // as the car's own do, and their rays skip the chassis and the triggers; the rays find their entries
    // by the race's walk of the broadphase.
    Listened,
    // Bullet's own convex sweep; every trigger pairs with every other body; the wheels take Bullet's
    // default tuning and their rays go through Bullet's default vehicle raycaster, which tests the car's
    // own chassis and the triggers.
    BulletDefaults,
};

// Each object's user index names its body (-1: static); user index 2 tells a solid from a trigger
// with or without a listener.
constexpr int kSolid = 0;
constexpr int kListenedTrigger = 1;
constexpr int kUnheardTrigger = 2;

// No pair of two statics or of two parts of one body; solids only with a dynamic body; triggers as
// the rules say.
class FloorPairs final : public btOverlapFilterCallback {
  public:
    explicit FloorPairs(FloorRules rules) : rules_(rules) {}
    void SetPlayer(int owner) { player_ = owner; }

    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        if ((first->m_collisionFilterGroup & second->m_collisionFilterMask) == 0 ||
            (second->m_collisionFilterGroup & first->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(first->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(second->m_clientObject);
        if (a->getUserIndex() == b->getUserIndex()) return false;
        if (a->getUserIndex2() != kSolid || b->getUserIndex2() != kSolid) {
            if (rules_ == FloorRules::BulletDefaults) return true;
            return (a->getUserIndex2() == kListenedTrigger && b->getUserIndex() == player_) ||
                   (b->getUserIndex2() == kListenedTrigger && a->getUserIndex() == player_);
        }
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }

  private:
    FloorRules rules_;
    int player_ = -1;
};

// A traffic car's look-ahead through Bullet's convex sweep: the nearest traffic hit, past the car's own
// body and volume.
struct ForwardSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ForwardSweep(const btVector3& from, const btVector3& to, int owner, int mask)
        : ClosestConvexResultCallback(from, to), owner_(owner) {
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* entry) const override {
        const auto* object = static_cast<const btCollisionObject*>(entry->m_clientObject);
        return object->getUserIndex() != owner_ && ClosestConvexResultCallback::needsCollision(entry);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int owner_;
};

// The same look-ahead as the race casts it: the broadphase asked for the box around the sweep, each
// box of another body that Bullet's sweep would test swept in closed form.
class ClosedFormSweep final : public btBroadphaseAabbCallback {
  public:
    ClosedFormSweep(const btVector3& from, const btVector3& to, btScalar radius, int owner, int mask)
        : line_(from, to, radius), radius_(radius), owner_(owner), mask_(mask) {}

    const platform::bullet::SweepLine& line() const { return line_; }

    // Compiled as one piece, the line test and the box sweeps inlined, as the race's visit of an entry is.
    [[gnu::flatten]] bool process(const btBroadphaseProxy* entry) override {
        const auto& object = *static_cast<const btCollisionObject*>(entry->m_clientObject);
        if (object.getUserIndex() == owner_ || (entry->m_collisionFilterGroup & mask_) == 0 ||
            !line_.Meets(*entry)) {
            return true;
        }
        const btCollisionShape& shape = *object.getCollisionShape();
        if (!shape.isCompound()) {
            Sweep(shape, object.getWorldTransform());
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            Sweep(*compound.getChildShape(child),
                  object.getWorldTransform() * compound.getChildTransform(child));
        }
        return true;
    }

    btScalar closest = 1.0f;

  private:
    // The race's colliders are boxes, all of them.
    void Sweep(const btCollisionShape& box, const btTransform& pose) {
        const auto contact = platform::bullet::SweepSphereAgainstBox(
            line_.from(), line_.motion(), radius_, static_cast<const btBoxShape&>(box), pose);
        if (contact && contact->fraction < closest) closest = contact->fraction;
    }

    platform::bullet::SweepLine line_;
    btScalar radius_;
    int owner_;
    int mask_;
};

// The race's bodies as they stand after the warm-up, copied into a bare Bullet world: every active
// box collider (static, a trigger, or a child of its body's compound shape), every active body with
// its mass, constraints and velocity, the player's wheels as Bullet's raycast vehicle.
template <FloorRules rules>
class Floor {
  public:
    Floor()
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          pairRule_(rules) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world_.setForceUpdateAllAabbs(false);
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pairRule_);
        platform::PhysicsWorld& physics = platform::Physics::World();
        trafficMask_ = static_cast<int>(game::TZ_VexaroProperties::InstanceOrDefaults().trafficCarsLayer);
        for (platform::RigidBody* body : platform::FindObjectsOfType<platform::RigidBody>()) {
            if (body->enabled()) AddBody(*body);
        }
        const game::TZ_PlayerHandler& player = *game::TZ_GamePlayHandler::Instance()->player;
        const auto& car = *player.GetComponent<platform::CarController>();
        player_ = FindBody(car.rigidBody());
        pairRule_.SetPlayer(player_->owner);
        for (platform::BoxCollider* box : platform::FindObjectsOfType<platform::BoxCollider>()) {
            if (box->enabled()) AddCollider(*box, physics);
        }
        for (Body& body : bodies_) FinishBody(body);
        AddVehicle(car);
        ListLookAheadCandidates();
    }
    ~Floor() {
        world_.removeAction(vehicle_.get());
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
        for (Body& body : bodies_) world_.removeRigidBody(body.body.get());
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Not inlined, so that callgrind can count it by name (--toggle-collect='*RunSecond*').
    [[gnu::noinline]] void RunSecond() {
        for (int step = 0; step < kStepsPerSecond; ++step) Step();
    }

    double pairsPerStep() const {
        return steps_ > 0 ? static_cast<double>(pairsHeld_) / static_cast<double>(steps_) : 0.0;
    }

  private:
    void Step() {
        const btTransform& chassis = player_->body->getWorldTransform();
        const btVector3 eye = chassis.getOrigin();
        for (Body& body : bodies_) {
            if (body.maximumSpeed > 0.0f) DriveTrafficCar(body, eye.z());
        }
        // The player: the autopilot's look-ahead, the near-miss side rays, the speed held.
        Ray(eye + btVector3(0.0f, 0.2f, 0.0f), btVector3(0.0f, 0.0f, 80.0f * kAutopilotSpeed / 100.0f));
        Ray(eye, chassis.getBasis().getColumn(0) * -2.0f);
        Ray(eye, chassis.getBasis().getColumn(0) * 2.0f);
        btVector3 velocity = player_->body->getLinearVelocity();
        velocity.setZ(kAutopilotSpeed / 3.6f);
        player_->body->setLinearVelocity(velocity);
        for (Trigger& trigger : triggers_) {
            trigger.object->setWorldTransform(trigger.body->body->getWorldTransform() * trigger.offset);
        }
        world_.stepSimulation(kStep, 0);
        pairsHeld_ += PairCount(world_);
        ++steps_;
    }

    struct Body {
        const platform::RigidBody* source = nullptr;
        int owner = 0;
        btTransform pose;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        float maximumSpeed = 0.0f;  // traffic cars only
    };
    struct Trigger {
        btCollisionObject* object = nullptr;
        const Body* body = nullptr;
        btTransform offset;
    };

    void AddBody(const platform::RigidBody& source) {
        Body body;
        body.source = &source;
        body.owner = static_cast<int>(bodies_.size());
        const platform::Transform& transform = source.transform();
        body.pose = Pose(transform.TransformPoint(source.centerOfMass()), transform.rotation());
        body.compound = std::make_unique<btCompoundShape>(false);
        if (const auto* car = source.GetComponent<game::TZ_TrafficCar>())
            body.maximumSpeed = car->maximumSpeed;
        bodies_.push_back(std::move(body));
    }

    Body* FindBody(const platform::RigidBody* source) {
        for (Body& body : bodies_) {
            if (body.source == source) return &body;
        }
        return nullptr;
    }

    void AddCollider(const platform::BoxCollider& box, platform::PhysicsWorld& physics) {
        const platform::Transform& transform = box.transform();
        shapes_.push_back(box.CreateShape(glm::abs(transform.lossyScale())));
        btCollisionShape* shape = shapes_.back().get();
        const btTransform pose = Pose(transform.TransformPoint(box.center()), transform.rotation());
        const int layer = box.gameObject().layer();
        const int group = static_cast<int>(platform::LayerTable::MaskOf(layer));
        const int mask = static_cast<int>(physics.CollisionMask(layer));
        Body* body = FindBody(box.attachedRigidBody());
        if (body != nullptr && !box.isTrigger()) {
            body->compound->addChildShape(body->pose.inverse() * pose, shape);
            if (body->compound->getNumChildShapes() == 1) materials_[body] = box.friction();
            groups_[body] = {group, mask};
            return;
        }
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *objects_.back();
        object.setCollisionShape(shape);
        object.setWorldTransform(pose);
        object.setUserIndex(body != nullptr ? body->owner : -1);
        object.setUserIndex2(!box.isTrigger() ? kSolid : Heard(box) ? kListenedTrigger : kUnheardTrigger);
        const int response = box.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (body != nullptr) {
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
            object.forceActivationState(DISABLE_DEACTIVATION);
            triggers_.push_back({&object, body, body->pose.inverse() * pose});
        } else {
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
            object.forceActivationState(ISLAND_SLEEPING);
        }
        world_.addCollisionObject(&object, group, mask);
    }

    // Whether a component of the trigger's object or of its body's object listens to triggers.
    static bool Heard(const platform::BoxCollider& trigger) {
        const auto listens = [](const platform::GameObject& object) {
            return std::any_of(object.components().begin(), object.components().end(),
                               [](const auto& component) {
                                   using platform::ContactCallback;
                                   return component->HandlesContact(ContactCallback::TriggerEnter) ||
                                          component->HandlesContact(ContactCallback::TriggerStay) ||
                                          component->HandlesContact(ContactCallback::TriggerExit);
                               });
        };
        const platform::RigidBody* body = trigger.attachedRigidBody();
        return listens(trigger.gameObject()) || (body != nullptr && listens(body->gameObject()));
    }

    void FinishBody(Body& body) {
        const platform::RigidBody& source = *body.source;
        const float mass = source.isKinematic() ? 0.0f : source.mass();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) body.compound->calculateLocalInertia(mass, inertia);
        body.body = std::make_unique<btRigidBody>(mass, nullptr, body.compound.get(), inertia);
        btRigidBody& bullet = *body.body;
        bullet.setWorldTransform(body.pose);
        bullet.setUserIndex(body.owner);
        bullet.setFriction(materials_[&body]);
        if (source.isKinematic()) {
            bullet.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            bullet.forceActivationState(DISABLE_DEACTIVATION);
        }
        using platform::BodyConstraints;
        const auto free = [&source](BodyConstraints axis) {
            return platform::HasConstraint(source.constraints(), axis) ? 0.0f : 1.0f;
        };
        bullet.setLinearFactor(btVector3(free(BodyConstraints::FreezePositionX),
                                         free(BodyConstraints::FreezePositionY),
                                         free(BodyConstraints::FreezePositionZ)));
        bullet.setAngularFactor(btVector3(free(BodyConstraints::FreezeRotationX),
                                          free(BodyConstraints::FreezeRotationY),
                                          free(BodyConstraints::FreezeRotationZ)));
        bullet.setLinearVelocity(ToBullet(source.velocity()));
        bullet.setAngularVelocity(ToBullet(source.angularVelocity()));
        const auto [group, mask] = groups_[&body];
        world_.addRigidBody(&bullet, group, body.compound->getNumChildShapes() > 0 ? mask : 0);
    }

    void AddVehicle(const platform::CarController& car) {
        const platform::RigidBody& source = *car.rigidBody();
        btRaycastVehicle::btVehicleTuning tuning;
        if constexpr (rules == FloorRules::Listened) {
            raycaster_ = platform::MakeWheelRaycaster(world_, *player_->body);
        } else {
            raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        }
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, player_->body.get(), raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        if constexpr (rules == FloorRules::Listened) {
            std::vector<platform::WheelCollider*> wheels;
            for (const auto& wheel : car.wheels()) wheels.push_back(wheel.Get());
            platform::AddWheels(*vehicle_, source, wheels);
        } else {
            for (const auto& wheel : car.wheels()) {
                const Vec3 local =
                    source.transform().InverseTransformPoint(wheel->worldCenter()) - source.centerOfMass();
                vehicle_->addWheel(ToBullet(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                   wheel->suspensionDistance(), wheel->radius(), tuning, local.z > 0.0f);
            }
        }
        world_.addAction(vehicle_.get());
    }

    void DriveTrafficCar(Body& car, float playerZ) {
        btTransform pose = car.body->getWorldTransform();
        // The pool's recycling, so that the road around the player stays as full.
        if (pose.getOrigin().z() < playerZ - 100.0f) {
            pose.getOrigin().setZ(pose.getOrigin().z() + 400.0f);
            car.body->setWorldTransform(pose);
        }
        constexpr float kLookAhead = 50.0f;
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 origin = pose.getOrigin() + btVector3(0.0f, 0.5f, 0.0f);
        const btVector3 target = origin + forward * kLookAhead;
        const float distance = kLookAhead * LookAhead(origin, target, car.owner);
        const float speed =
            car.maximumSpeed * std::clamp((distance - 10.0f) / (kLookAhead - 10.0f), 0.0f, 1.0f);
        car.body->setLinearVelocity(car.body->getLinearVelocity().lerp(forward * speed, 3.0f * kStep));
        car.body->activate();
    }

    // The fraction of the sweep free of other traffic (1 with no hit).
    btScalar LookAhead(const btVector3& origin, const btVector3& target, int owner) {
        if constexpr (rules == FloorRules::Listened) {
            ClosedFormSweep sweep(origin, target, castSphere_.getRadius(), owner, trafficMask_);
            btVector3 low;
            btVector3 high;
            sweep.line().SweptBox(low, high);
            const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
            for (const btDbvtProxy* entry : lookAheadCandidates_) {
                if (Intersect(entry->leaf->volume, bounds)) sweep.process(entry);
            }
            return sweep.closest;
        } else {
            ForwardSweep sweep(origin, target, owner, trafficMask_);
            const btQuaternion identity = btQuaternion::getIdentity();
            world_.convexSweepTest(&castSphere_, btTransform(identity, origin), btTransform(identity, target),
                                   sweep);
            return sweep.hasHit() ? sweep.m_closestHitFraction : 1.0f;
        }
    }

    // The few objects on the traffic's layer, which the race's sweeps keep in a list of their own
    // instead of walking the broadphase: the floor asks no more of Bullet than the race does.
    void ListLookAheadCandidates() {
        const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
        for (int index = 0; index < objects.size(); ++index) {
            const btBroadphaseProxy* entry = objects[index]->getBroadphaseHandle();
            if ((entry->m_collisionFilterGroup & trafficMask_) != 0) {
                lookAheadCandidates_.push_back(static_cast<const btDbvtProxy*>(entry));
            }
        }
    }

    void Ray(const btVector3& from, const btVector3& delta) {
        btCollisionWorld::ClosestRayResultCallback ray(from, from + delta);
        ray.m_collisionFilterMask = trafficMask_;
        if constexpr (rules == FloorRules::Listened) {
            platform::bullet::BroadphaseRay(from, from + delta, ray).Walk(broadphase_);
        } else {
            world_.rayTest(from, from + delta, ray);
        }
        benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    FloorPairs pairRule_;
    long pairsHeld_ = 0;  // summed over the steps
    long steps_ = 0;
    btSphereShape castSphere_{1.0f};
    int trafficMask_ = 0;
    std::vector<const btDbvtProxy*> lookAheadCandidates_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Body> bodies_;
    std::vector<Trigger> triggers_;
    std::map<const Body*, float> materials_;
    std::map<const Body*, std::pair<int, int>> groups_;
    Body* player_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

template <FloorRules rules>
void RunFloor(benchmark::State& state) {
    const Race race;
    Floor<rules> floor;
    const bench::AllocationScope allocations;
    for (auto _ : state) floor.RunSecond();
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) /
                                     (static_cast<double>(state.iterations()) * kFramesPerSecond);
    state.counters["pairs/step"] = floor.pairsPerStep();
}

void BM_RaceFloorSecond(benchmark::State& state) {
    RunFloor<FloorRules::Listened>(state);
}

void BM_RaceBulletDefaultsSecond(benchmark::State& state) {
    RunFloor<FloorRules::BulletDefaults>(state);
}

BENCHMARK(BM_RaceSecond)->Iterations(kMeasuredSeconds)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceFloorSecond)->Iterations(kMeasuredSeconds)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceBulletDefaultsSecond)
    ->Iterations(kMeasuredSeconds)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
