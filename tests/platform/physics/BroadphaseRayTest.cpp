// The engine's ray walk against Bullet's own ray test of the same world: the callback must see the same
// entries asked about and the same hits reported, in the same order and to the bit, for the nearest-hit
// and the every-hit callbacks, over random worlds of static boxes and moving compound bodies.
#include "platform/physics/BroadphaseRay.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace platform::testing {
namespace {

// Writes down everything Bullet tells a ray callback; passes two entries of three on to the shapes.
struct Recorder final : btCollisionWorld::RayResultCallback {
    explicit Recorder(bool all) : keepAll(all) {}

    bool needsCollision(btBroadphaseProxy* entry) const override {
        const auto* object = static_cast<const btCollisionObject*>(entry->m_clientObject);
        log.push_back(static_cast<std::uint64_t>(object->getUserIndex()));
        return object->getUserIndex() % 3 != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        log.push_back(0x1000000u + static_cast<std::uint64_t>(result.m_collisionObject->getUserIndex()));
        log.push_back(result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex
                                                         : 0xFFFFu);
        log.push_back(std::bit_cast<std::uint32_t>(result.m_hitFraction));
        for (int axis = 0; axis < 3; ++axis)
            log.push_back(std::bit_cast<std::uint32_t>(result.m_hitNormalLocal[axis]));
        ++hits;
        if (keepAll) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    bool keepAll;
    int hits = 0;
    mutable std::vector<std::uint64_t> log;
};

class BroadphaseRayTest : public ::testing::Test {
  protected:
    BroadphaseRayTest()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        // As the engine's world: resting objects keep their boxes and move to the broadphase's second tree.
        world_.setForceUpdateAllAabbs(false);
    }

    ~BroadphaseRayTest() override {
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    btVector3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-2.0f, 3.0f), Uniform(-extent, extent)};
    }

    btQuaternion Turn() {
        return btQuaternion(btVector3(Uniform(-1.0f, 1.0f), 1.0f, Uniform(-1.0f, 1.0f)).normalized(),
                            Uniform(-0.5f, 0.5f));
    }

    btBoxShape& Box() {
        shapes_.push_back(std::make_unique<btBoxShape>(
            btVector3(Uniform(0.05f, 2.0f), Uniform(0.05f, 1.0f), Uniform(0.1f, 3.0f))));
        return static_cast<btBoxShape&>(*shapes_.back());
    }

    void AddStatic() {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&Box());
        object->setWorldTransform(btTransform(Turn(), Point(60.0f)));
        object->forceActivationState(ISLAND_SLEEPING);
        Add(std::move(object));
    }

    void AddBody() {
        auto compound = std::make_unique<btCompoundShape>();
        const int parts = 1 + static_cast<int>(random_() % 3);
        for (int part = 0; part < parts; ++part)
            compound->addChildShape(
                btTransform(Turn(), btVector3(0.0f, 0.0f, 1.5f * static_cast<float>(part))), &Box());
        btVector3 inertia;
        compound->calculateLocalInertia(1000.0f, inertia);
        auto body = std::make_unique<btRigidBody>(1000.0f, nullptr, compound.get(), inertia);
        body->setWorldTransform(btTransform(Turn(), Point(60.0f)));
        body->setLinearVelocity(btVector3(Uniform(-3.0f, 3.0f), 0.0f, Uniform(0.0f, 30.0f)));
        body->setActivationState(DISABLE_DEACTIVATION);
        shapes_.push_back(std::move(compound));
        Add(std::move(body));
    }

    void Add(std::unique_ptr<btCollisionObject> object) {
        object->setUserIndex(static_cast<int>(objects_.size()));
        if (auto* body = btRigidBody::upcast(object.get())) {
            world_.addRigidBody(body);
        } else {
            world_.addCollisionObject(object.get());
        }
        objects_.push_back(std::move(object));
    }

    // A ray as the game makes them: many along an axis (a lane ahead, a wheel down), some from inside a
    // body, long and short.
    std::pair<btVector3, btVector3> Ray() {
        const btVector3 from = random_() % 4 == 0
                                   ? objects_[random_() % objects_.size()]->getWorldTransform().getOrigin()
                                   : Point(70.0f);
        btVector3 delta =
            btVector3(Uniform(-1.0f, 1.0f), Uniform(-0.3f, 0.3f), Uniform(-1.0f, 1.0f)).normalized();
        switch (random_() % 4) {
            case 0:
                delta = btVector3(0.0f, 0.0f, 1.0f);
                break;
            case 1:
                delta = btVector3(0.0f, -1.0f, 0.0f);
                break;
            case 2:
                delta.setY(0.0f);
                break;
            default:
                break;
        }
        return {from, from + delta.normalized() * Uniform(0.5f, 200.0f)};
    }

    std::mt19937 random_{20260102u};
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

TEST_F(BroadphaseRayTest, MeetsWhatBulletsRayTestMeetsInItsOrderAndReportsTheSameHits) {
    int hits = 0;
    int rays = 0;
    for (int world = 0; world < 4; ++world) {
        for (int count = 0; count < 80; ++count) AddStatic();
        for (int count = 0; count < 40; ++count) AddBody();
        // Moving bodies fatten their entries, the resting boxes move to the broadphase's second tree, and
        // the last ones added still have the tight boxes they came with.
        for (int step = 0; step < 30; ++step) world_.stepSimulation(1.0f / 50.0f, 0);
        for (int count = 0; count < 10; ++count) AddStatic();
        for (int count = 0; count < 1500; ++count, ++rays) {
            const auto [from, to] = Ray();
            for (const bool all : {false, true}) {
                Recorder bullet(all);
                world_.rayTest(from, to, bullet);
                Recorder walked(all);
                bullet::BroadphaseRay(from, to, walked).Walk(broadphase_);
                ASSERT_EQ(bullet.log, walked.log)
                    << "ray " << rays << (all ? ", every hit" : ", nearest hit");
                hits += bullet.hits;
            }
        }
    }
    // The rays met and hit a good share of the shapes.
    EXPECT_GT(hits, 2000);
}

}  // namespace
}  // namespace platform::testing
