// The sphere cast against Bullet's own convex sweep of the same world (the cast the engine made before
// it swept boxes in closed form): the same collider hit or none, at the same distance, over random
// worlds of turned, offset and thin boxes, and over the edge cases.
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProxies.h"

#include "PhysicsTestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {
namespace {

constexpr float kDistanceBound = 1.0e-4f;

struct Cast {
    Vec3 origin{};
    float radius = 1.0f;
    Vec3 direction = math::Forward();
    float length = 50.0f;
    std::uint32_t layerMask = kAllLayersMask;
    TriggerRule triggers = TriggerRule::Collide;
    const RigidBody* ignoredBody = nullptr;
};

struct BulletHit {
    const Collider* collider = nullptr;
    float distance = 0.0f;
    Vec3 point{};
    const btConvexShape* shape = nullptr;
    btTransform pose;
};

// Bullet's convex sweep of a sphere through the world, with the engine's rules for what a cast may hit:
// the nearest hit, or every hit.
struct BulletSweep final : btCollisionWorld::ConvexResultCallback {
    BulletSweep(const Cast& query, bool all) : cast(query), keepAll(all) {}

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* proxy = Resolve(result.m_hitCollisionObject, child);
        if (proxy == nullptr || !Accepts(*proxy)) return m_closestHitFraction;
        BulletHit hit;
        hit.collider = proxy->collider;
        hit.distance = cast.length * result.m_hitFraction;
        hit.point = {result.m_hitPointLocal.x(), result.m_hitPointLocal.y(), result.m_hitPointLocal.z()};
        const btCollisionShape* shape = result.m_hitCollisionObject->getCollisionShape();
        hit.pose = result.m_hitCollisionObject->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            hit.pose = hit.pose * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        hit.shape = static_cast<const btConvexShape*>(shape);
        if (keepAll) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        hits.assign(1, hit);
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    bool Accepts(const ColliderProxy& proxy) const {
        const RigidBody* body = proxy.body != nullptr ? proxy.body->rigidBody : nullptr;
        if (cast.ignoredBody != nullptr && body == cast.ignoredBody) return false;
        if ((LayerTable::MaskOf(proxy.collider->gameObject().layer()) & cast.layerMask) == 0) return false;
        return cast.triggers != TriggerRule::Ignore || !proxy.collider->isTrigger();
    }

    const Cast& cast;
    bool keepAll;
    std::vector<BulletHit> hits;
};

std::vector<BulletHit> SweepInBullet(PhysicsWorld& world, const Cast& cast, bool all) {
    BulletSweep sweep(cast, all);
    const Vec3 end = cast.origin + glm::normalize(cast.direction) * cast.length;
    btSphereShape sphere(cast.radius);
    world.bulletWorld().convexSweepTest(
        &sphere,
        btTransform(btQuaternion::getIdentity(), btVector3(cast.origin.x, cast.origin.y, cast.origin.z)),
        btTransform(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z)), sweep);
    return std::move(sweep.hits);
}

// Bullet's rule for advancing a sphere toward a box (by the gap over the speed of approach along the
// normal, until the gap is within a millimetre) in double precision with the exact distance to the
// box's core: where either cast lands without rounding. Empty for a miss.
std::optional<double> ExactAdvance(const Cast& cast, const btBoxShape& box, const btTransform& pose) {
    using D3 = glm::dvec3;
    const btMatrix3x3& basis = pose.getBasis();
    const auto local = [&basis](D3 v) {
        D3 out{};
        for (int axis = 0; axis < 3; ++axis) {
            const btVector3 column = basis.getColumn(axis);
            out[axis] = v.x * column.x() + v.y * column.y() + v.z * column.z();
        }
        return out;
    };
    const btVector3& centre = pose.getOrigin();
    const D3 start = local(D3(cast.origin) - D3(centre.x(), centre.y(), centre.z()));
    const D3 travel = local(glm::normalize(D3(cast.direction)) * double(cast.length));
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const D3 core(half.x(), half.y(), half.z());
    const double rounding = double(cast.radius) + box.getMargin();
    double fraction = 0.0;
    for (int step = 0; step <= 64; ++step) {
        const D3 position = start + travel * fraction;
        const D3 offset = position - glm::clamp(position, -core, core);
        const double length = glm::length(offset);
        if (length == 0.0) return std::nullopt;
        const double gap = length - rounding;
        if (gap <= 0.001) return step == 0 ? std::nullopt : std::optional<double>(fraction * cast.length);
        const double approach = -glm::dot(travel, offset / length);
        if (approach <= 1.0e-7) return std::nullopt;
        fraction += gap / approach;
        if (fraction > 1.0) return std::nullopt;
    }
    return std::nullopt;
}

// A collider that is no box, as a later kind of collider would be: a ball of `radius`.
class BallCollider final : public Collider {
  public:
    BallCollider() = default;
    BallCollider(const BallCollider&) = default;

    Bounds bounds() const override { return Bounds(transform().position(), Vec3(2.0f * radius)); }
    Vec3 ClosestPoint(Vec3 point) const override {
        const Vec3 offset = point - transform().position();
        const float length = glm::length(offset);
        return length <= radius ? point : transform().position() + offset * (radius / length);
    }
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 worldScale) const override {
        return std::make_unique<btSphereShape>(radius * worldScale.x);
    }

    float radius = 1.0f;
};

class SphereCastTest : public PhysicsTest {
  protected:
    struct Outcome {
        bool sameCollider = false;
        bool hit = false;
        float fromBullet = 0.0f;  // distance between the two casts' hits
        double fromExact = 0.0;   // of this cast's hit from where Bullet's rule lands without rounding
        double bulletFromExact = 0.0;
        std::string text;  // both results, for a failure's message
    };

    Outcome Compare(const Cast& cast) {
        const std::optional<RaycastHit> hit =
            Physics::SphereCast(cast.origin, cast.radius, cast.direction, cast.length, cast.layerMask,
                                cast.triggers, cast.ignoredBody);
        ExpectSameWithoutHandles(cast, hit);
        const std::vector<BulletHit> bullet = SweepInBullet(world_, cast, false);
        Outcome outcome;
        const Collider* mine = hit ? hit->collider.Get() : nullptr;
        const Collider* theirs = bullet.empty() ? nullptr : bullet.front().collider;
        outcome.sameCollider = mine == theirs;
        outcome.hit = mine != nullptr;
        char text[256];
        std::snprintf(text, sizeof text, "cast: %s at %.6f; Bullet: %s at %.6f",
                      mine ? mine->name().c_str() : "none", hit ? hit->distance : 0.0f,
                      theirs ? theirs->name().c_str() : "none", theirs ? bullet.front().distance : 0.0f);
        outcome.text = text;
        if (hit && theirs != nullptr) {
            outcome.fromBullet = std::abs(hit->distance - bullet.front().distance);
            if (bullet.front().shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const std::optional<double> exact = ExactAdvance(
                    cast, *static_cast<const btBoxShape*>(bullet.front().shape), bullet.front().pose);
                outcome.fromExact = exact ? std::abs(*exact - hit->distance) : 1.0;
                outcome.bulletFromExact = exact ? std::abs(*exact - bullet.front().distance) : 1.0;
            }
            // Both name the point on the shape's surface where the sphere touches it.
            EXPECT_LT(glm::length(hit->point - bullet.front().point),
                      2.0f * kDistanceBound + outcome.fromBullet)
                << outcome.text;
        }
        return outcome;
    }

    // The hit that takes no handles names what the cast's hit names, at the same place to the bit.
    void ExpectSameWithoutHandles(const Cast& cast, const std::optional<RaycastHit>& hit) {
        const std::optional<QueryHit> nearest =
            world_.SphereCastNearest(cast.origin, cast.radius, cast.direction, cast.length, cast.layerMask,
                                     cast.triggers, cast.ignoredBody);
        ASSERT_EQ(nearest.has_value(), hit.has_value());
        if (!hit) return;
        EXPECT_EQ(nearest->collider, hit->collider.Get());
        EXPECT_EQ(nearest->rigidBody, hit->rigidBody.Get());
        EXPECT_EQ(&nearest->collider->gameObject(), hit->gameObject.Get());
        EXPECT_EQ(nearest->distance, hit->distance);
        EXPECT_EQ(nearest->point, hit->point);
        EXPECT_EQ(nearest->normal, hit->normal);
    }

    void ExpectSame(const Cast& cast, bool expectHit, const std::string& label) {
        const Outcome outcome = Compare(cast);
        EXPECT_TRUE(outcome.sameCollider) << label << ": " << outcome.text;
        EXPECT_EQ(outcome.hit, expectHit) << label << ": " << outcome.text;
        EXPECT_LE(outcome.fromBullet, kDistanceBound) << label << ": " << outcome.text;
    }

    // Every hit of SphereCastAll against every hit of Bullet's sweep: the same colliders, each at the
    // same distance.
    void ExpectSameHits(const Cast& cast, const std::string& label) {
        std::vector<std::pair<const Collider*, float>> mine;
        for (const RaycastHit& hit :
             Physics::SphereCastAll(cast.origin, cast.radius, cast.direction, cast.length, cast.layerMask,
                                    cast.triggers, cast.ignoredBody)) {
            mine.emplace_back(hit.collider.Get(), hit.distance);
        }
        std::vector<std::pair<const Collider*, float>> theirs;
        for (const BulletHit& hit : SweepInBullet(world_, cast, true))
            theirs.emplace_back(hit.collider, hit.distance);
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
        ASSERT_EQ(mine.size(), theirs.size()) << label;
        for (std::size_t index = 0; index < mine.size(); ++index) {
            EXPECT_EQ(mine[index].first, theirs[index].first) << label;
            EXPECT_NEAR(mine[index].second, theirs[index].second, 2.0e-3f) << label;
        }
    }

    // A body whose box sits on its object off its centre (a compound shape), with a second, turned box
    // on a child object when `second`.
    GameObject& OffsetBody(const std::string& name, Vec3 position, Quat rotation, Vec3 size, Vec3 offset,
                           bool second, int layer = 0) {
        GameObject& root = GameObject::Create(name);
        root.SetLayer(layer);
        root.transform().SetPositionAndRotation(position, rotation);
        auto& body = root.AddComponent<BoxCollider>();
        body.SetSize(size);
        body.SetCenter(offset);
        if (second) {
            GameObject& part = GameObject::Create(name + " part");
            part.SetLayer(layer);
            part.transform().SetParent(&root.transform(), false);
            part.transform().SetLocalPosition({0.0f, size.y, -offset.z});
            part.transform().SetLocalRotation(math::Euler(0.0f, 30.0f, 0.0f));
            part.AddComponent<BoxCollider>().SetSize(size * 0.5f);
        }
        root.AddComponent<RigidBody>().SetMass(1000.0f);
        return root;
    }
};

TEST_F(SphereCastTest, MatchesBulletsSweepOverRandomWorlds) {
    std::mt19937 random(20270102);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int casts = 0;
    int hits = 0;
    int bulletOffItsRule = 0;
    float largest = 0.0f;
    double largestFromExact = 0.0;
    for (int worldIndex = 0; worldIndex < 60; ++worldIndex) {
        std::vector<GameObject*> objects;
        std::vector<const RigidBody*> bodies;
        for (int index = 0; index < 10; ++index) {
            const std::string name = "Box " + std::to_string(index);
            const Vec3 position{uniform(-5.0f, 5.0f), uniform(-2.0f, 2.0f), uniform(-4.0f, 45.0f)};
            // Cars turned a little about the vertical, and blocks turned any way.
            const Quat rotation = index % 2 == 0
                                      ? math::Euler(0.0f, uniform(-10.0f, 10.0f), 0.0f)
                                      : math::Euler(uniform(-180.0f, 180.0f), uniform(-180.0f, 180.0f),
                                                    uniform(-180.0f, 180.0f));
            // Down to a few centimetres thin, where a box's margin is shrunk.
            const Vec3 size{uniform(0.05f, 4.0f), uniform(0.05f, 3.0f), uniform(0.05f, 8.0f)};
            const int layer = index % 3 == 0 ? 9 : 8;
            GameObject* object = nullptr;
            switch (index % 5) {
                case 0:
                case 1:
                    object = &Box(name, position, size, 0.0f, layer);
                    break;
                case 2:
                    object = &Box(name, position, size, 1000.0f, layer);
                    break;
                case 3:
                    object =
                        &OffsetBody(name, position, rotation, size,
                                    {0.0f, uniform(0.0f, 1.0f), uniform(-1.0f, 1.0f)}, index % 2 == 1, layer);
                    break;
                default:
                    object = &Trigger(name, position, size, layer);
                    break;
            }
            object->transform().SetRotation(rotation);
            objects.push_back(object);
            if (const RigidBody* body = object->GetComponent<RigidBody>()) bodies.push_back(body);
        }
        Physics::SyncTransforms();
        for (int castIndex = 0; castIndex < 40; ++castIndex) {
            Cast cast;
            cast.origin = {uniform(-3.0f, 3.0f), uniform(-1.5f, 1.5f), uniform(-6.0f, 2.0f)};
            cast.radius = uniform(0.1f, 1.5f);
            cast.direction = glm::normalize(Vec3{uniform(-0.3f, 0.3f), uniform(-0.1f, 0.1f), 1.0f});
            cast.length = uniform(5.0f, 60.0f);
            cast.layerMask = castIndex % 4 == 0 ? LayerTable::MaskOf(8) : kAllLayersMask;
            cast.triggers = castIndex % 3 == 0 ? TriggerRule::Ignore : TriggerRule::Collide;
            cast.ignoredBody = castIndex % 5 == 0 ? bodies[castIndex % bodies.size()] : nullptr;
            const std::string label =
                "world " + std::to_string(worldIndex) + " cast " + std::to_string(castIndex);
            const Outcome outcome = Compare(cast);
            EXPECT_TRUE(outcome.sameCollider) << label << ": " << outcome.text;
            if (castIndex % 8 == 0) ExpectSameHits(cast, label);
            ++casts;
            if (!outcome.hit) continue;
            ++hits;
            largest = std::max(largest, outcome.fromBullet);
            largestFromExact = std::max(largestFromExact, outcome.fromExact);
            // Where the two differ by more than the bound, it is Bullet's rounding that moved its hit: GJK
            // stops once its distance is good to a millionth, and a sphere that meets a face at a grazing
            // angle turns that into millimetres along the cast.
            EXPECT_LE(outcome.fromExact, 2.0e-5) << label << ": " << outcome.text;
            if (outcome.fromBullet > kDistanceBound) {
                ++bulletOffItsRule;
                EXPECT_GT(outcome.bulletFromExact, kDistanceBound) << label << ": " << outcome.text;
                std::printf("[ sweeps ] %s: %s (Bullet %.6f m from its rule)\n", label.c_str(),
                            outcome.text.c_str(), outcome.bulletFromExact);
            }
        }
        for (GameObject* object : objects) object->SetActive(false);
    }
    std::printf(
        "[ sweeps ] %d casts, %d hits, %d more than %g m from Bullet's; largest difference %.7f m, "
        "largest from the exact rule %.7f m\n",
        casts, hits, bulletOffItsRule, kDistanceBound, largest, largestFromExact);
    // A table of many hits and many misses, nearly all of them within the bound of Bullet's own.
    EXPECT_GT(hits, casts / 4);
    EXPECT_LT(hits, casts * 3 / 4);
    EXPECT_LE(bulletOffItsRule, hits / 200);
}

TEST_F(SphereCastTest, EdgeCasesMatchBulletsSweep) {
    struct Case {
        const char* label;
        Cast cast;
        bool hit;
    };
    // Blocks ahead along +z; the cast starts at the origin with a sphere of radius 1 unless said.
    Box("Own", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f});
    Box("Ahead", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 2.0f});
    Box("Turned", {6.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 2.0f})
        .transform()
        .SetRotation(math::Euler(0.0f, 45.0f, 0.0f));
    Box("Tumbled", {-6.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 2.0f})
        .transform()
        .SetRotation(math::Euler(35.0f, 45.0f, 20.0f));
    Box("Thin", {12.0f, 0.0f, 20.0f}, {3.0f, 3.0f, 0.02f});
    Box("Behind", {0.0f, 0.0f, -10.0f}, {2.0f, 2.0f, 2.0f});
    Box("Far out", {0.0f, 0.0f, 1.0e6f + 2.0f}, {2.0f, 2.0f, 1.0f});
    OffsetBody("Car", {-12.0f, 0.0f, 20.0f}, math::Identity(), {2.0f, 1.5f, 4.0f}, {0.0f, 0.5f, 1.0f}, true);
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({18.0f, 0.0f, 20.0f});
    ball.AddComponent<BallCollider>();
    Physics::SyncTransforms();

    const auto from = [](Vec3 origin, float radius = 1.0f, float length = 50.0f) {
        Cast cast;
        cast.origin = origin;
        cast.radius = radius;
        cast.length = length;
        return cast;
    };
    const auto along = [](Cast cast, Vec3 direction) {
        cast.direction = direction;
        return cast;
    };
    // A 2 m box's core reaches 0.96 m from its centre, rounded by its 4 cm margin: a sphere centre 1.04 m
    // (and the clearance) off a core edge, diagonally, passes that edge with that clearance.
    const float diagonal = 1.0f / std::sqrt(2.0f);
    const auto pastEdge = [&](float clearance) {
        const float offset = 0.96f + (1.04f + clearance) * diagonal;
        return from({offset, offset, 10.0f});
    };
    const Case cases[] = {
        {"head-on to a face", from({0.0f, 0.0f, 5.0f}), true},
        {"starting inside a box, which is no hit", from({0.0f, 0.5f, 0.5f}), true},
        {"starting overlapping a box, which is no hit", from({0.0f, 0.0f, 2.5f}), true},
        {"starting within a millimetre of a face", from({0.0f, 0.0f, 17.9995f}), false},
        {"starting a centimetre from a face", from({0.0f, 0.0f, 17.99f}), true},
        {"sliding past a side 2 mm clear", from({2.002f, 0.0f, 5.0f}), false},
        {"sliding over a top face 2 mm clear", from({0.0f, 2.002f, 10.0f}), false},
        // The sphere's bounds clear the box's by as much, so neither cast tests it at all.
        {"sliding over a top face half a millimetre clear", from({0.0f, 2.0005f, 10.0f}), false},
        {"passing a rounded edge 2 mm clear", pastEdge(0.002f), false},
        {"passing a rounded edge half a millimetre clear", pastEdge(0.0005f), true},
        {"grazing a face's edge", from({1.9f, 0.0f, 10.0f}), true},
        {"an edge of a box turned about the vertical", from({6.0f, 0.0f, 10.0f}), true},
        {"off the edge of a box turned about the vertical", from({6.3f, 1.2f, 10.0f}), true},
        {"a corner of a box turned about every axis", from({-6.0f, 0.7f, 10.0f}), true},
        // Sinking 5 cm in a kilometre, the sphere comes 0.4 mm over the box's near top edge and stays
        // clear of its bounds till past its end: Bullet never tests the box, though its cast around that
        // edge would count 0.4 mm as touching.
        {"sinking over a box's top, clear of its bounds by less than a millimetre",
         along(from({0.0f, 2.000848f, 10.0f}, 1.0f, 25.0f), {0.0f, -5.0e-5f, 1.0f}), false},
        {"a box thinner than its margins", from({12.0f, 0.0f, 0.0f}), true},
        {"a corner of the thin box", from({13.9f, 1.9f, 0.0f}), true},
        {"the nearer of a body's two boxes", from({-12.0f, 0.5f, 0.0f}), true},
        {"a shape that is no box", from({18.0f, 0.3f, 0.0f}), true},
        {"the end of the cast short of a face", from({0.0f, 0.0f, 10.0f}, 1.0f, 7.99f), false},
        {"the end of the cast just past a face", from({0.0f, 0.0f, 10.0f}, 1.0f, 8.01f), true},
        {"moving away from a box behind", from({0.0f, 0.0f, -7.0f}, 1.0f, 3.0f), false},
        {"sideways past everything", along(from({0.0f, 5.0f, 0.0f}), {1.0f, 0.0f, 0.0f}), false},
        {"a slanted cast onto a turned box", along(from({0.0f, 0.0f, 10.0f}), {0.6f, 0.0f, 1.0f}), true},
        {"a small sphere", from({0.0f, 0.9f, 10.0f}, 0.05f), true},
        {"zero length", from({0.0f, 0.0f, 10.0f}, 1.0f, 0.0f), false},
        {"a cast too short to move a sphere so far out", from({0.0f, 0.0f, 1.0e6f}, 1.0f, 0.01f), false},
    };
    for (const Case& test : cases) ExpectSame(test.cast, test.hit, test.label);

    // No direction and no radius are no cast at all.
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 10.0f}, 1.0f, Vec3{}, 50.0f).has_value());
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 10.0f}, 0.0f, math::Forward(), 50.0f).has_value());
    // Head-on, the sphere stops where it touches the face, 1 m short of z = 19.
    const std::optional<RaycastHit> headOn =
        Physics::SphereCast({0.0f, 0.0f, 10.0f}, 1.0f, math::Forward(), 50.0f);
    ASSERT_TRUE(headOn.has_value());
    EXPECT_EQ(headOn->gameObject->name(), "Ahead");
    EXPECT_NEAR(headOn->distance, 8.0f, 1.0e-5f);
    EXPECT_NEAR(headOn->point.z, 19.0f, 1.0e-5f);
    EXPECT_NEAR(headOn->normal.z, -1.0f, 1.0e-6f);
    ExpectSameHits(from({0.0f, 0.5f, -20.0f}, 1.0f, 60.0f), "all along the middle");
}

// A cast from no place, or one whose sphere reaches past the largest float, sweeps no box at all: it
// hits nothing, whichever way it is asked.
TEST_F(SphereCastTest, ACastWhoseBoxIsNoBoxHitsNothing) {
    Box("Ahead", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 2.0f});
    OffsetBody("Car", {4.0f, 0.0f, 20.0f}, math::Identity(), {2.0f, 1.5f, 4.0f}, {0.0f, 0.5f, 1.0f}, true);
    Physics::SyncTransforms();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::pair<const char*, Cast> cases[] = {
        {"from no number", {{nan, 0.0f, 0.0f}}},
        {"from infinitely far behind", {{0.0f, 0.0f, -infinity}}},
        {"from infinitely far aside", {{infinity, 0.0f, 10.0f}}},
        {"a sphere past the largest float", {{0.0f, 0.0f, 1.0e38f}, 3.0e38f}},
    };
    for (const auto& [label, cast] : cases) {
        EXPECT_FALSE(Physics::SphereCast(cast.origin, cast.radius, cast.direction, cast.length).has_value())
            << label;
        EXPECT_FALSE(world_
                         .SphereCastNearest(cast.origin, cast.radius, cast.direction, cast.length,
                                            cast.layerMask, cast.triggers, nullptr)
                         .has_value())
            << label;
        EXPECT_TRUE(Physics::SphereCastAll(cast.origin, cast.radius, cast.direction, cast.length).empty())
            << label;
    }
    // The same world answers a cast from a place at once again.
    EXPECT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 1.0f, math::Forward(), 50.0f).has_value());
}

// The cast keeps a short list of what its filter lets through from one cast to the next; whatever
// changed in between is seen at once, without a step or a sync: a new layer on a collider's object
// (into the mask and out of it, on a body's own object and on a part of it), a collider that enters or
// leaves, one that becomes a trigger.
TEST_F(SphereCastTest, ACastSeesWhatChangedSinceTheLastCastAtOnce) {
    GameObject& ahead = Box("Ahead", {0.0f, 0.0f, 30.0f}, {2.0f, 2.0f, 2.0f}, 0.0f, 8);
    GameObject& car = OffsetBody("Car", {0.0f, 0.0f, 20.0f}, math::Identity(), {2.0f, 1.0f, 2.0f},
                                 {0.0f, 0.0f, 0.0f}, true, 8);
    Physics::SyncTransforms();
    const auto nearest = [](TriggerRule triggers = TriggerRule::Collide) {
        const std::optional<RaycastHit> hit = Physics::SphereCast({0.0f, 0.0f, 0.0f}, 1.0f, math::Forward(),
                                                                  50.0f, LayerTable::MaskOf(9), triggers);
        return hit ? hit->collider->name() : std::string("none");
    };
    EXPECT_EQ(nearest(), "none");
    ahead.SetLayer(9);
    EXPECT_EQ(nearest(), "Ahead");
    car.SetLayer(9);
    EXPECT_EQ(nearest(), "Car");
    car.SetLayer(8);
    EXPECT_EQ(nearest(), "Ahead");
    GameObject& carPart = car.transform().children().front()->gameObject();
    carPart.SetLayer(9);
    EXPECT_EQ(nearest(), "Car part");
    GameObject& nearer = Box("Nearer", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 0.0f, 9);
    EXPECT_EQ(nearest(), "Nearer");
    nearer.GetComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(nearest(), "Nearer");
    EXPECT_EQ(nearest(TriggerRule::Ignore), "Car part");
    nearer.SetActive(false);
    EXPECT_EQ(nearest(), "Car part");
    ahead.SetLayer(8);
    carPart.SetLayer(8);
    EXPECT_EQ(nearest(), "none");
}

// The cast keeps each listed body's shapes as well; a body's box that grows, a box that joins the body
// or leaves it, between two casts, is swept as it now stands.
TEST_F(SphereCastTest, ACastSweepsABodysShapesAsTheyNowStand) {
    GameObject& car = OffsetBody("Car", {0.0f, 0.0f, 20.0f}, math::Identity(), {2.0f, 1.0f, 2.0f},
                                 {0.0f, 0.0f, 0.0f}, true, 9);
    Physics::SyncTransforms();
    const auto nearest = [] {
        const std::optional<RaycastHit> hit =
            Physics::SphereCast({0.0f, 0.0f, 0.0f}, 1.0f, math::Forward(), 50.0f, LayerTable::MaskOf(9));
        return hit ? hit->collider->name() + " at " + std::to_string(hit->distance) : std::string("none");
    };
    EXPECT_EQ(nearest(), "Car at 18.000000");
    car.GetComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 6.0f});
    EXPECT_EQ(nearest(), "Car at 16.000000");
    GameObject& front = GameObject::Create("Front");
    front.SetLayer(9);
    front.transform().SetParent(&car.transform(), false);
    front.transform().SetLocalPosition({0.0f, 0.0f, -8.0f});
    front.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 2.0f});
    EXPECT_EQ(nearest(), "Front at 10.000000");
    front.SetActive(false);
    EXPECT_EQ(nearest(), "Car at 16.000000");
    car.GetComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, -2.0f});
    EXPECT_EQ(nearest(), "Car at 14.000000");
}

// Of two equally near boxes the cast names the one met first on the broadphase's walk, whichever
// entered the world first.
TEST_F(SphereCastTest, OfTwoEquallyNearBoxesTheOneTheBroadphaseMeetsFirstIsHit) {
    struct EntryOrder final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* entry) override {
            const auto* object = static_cast<const btCollisionObject*>(entry->m_clientObject);
            if (const ColliderProxy* proxy = Resolve(object, -1)) names.push_back(proxy->collider->name());
            return true;
        }
        std::vector<std::string> names;
    };
    for (const bool leftFirst : {true, false}) {
        // Mirror images of each other about the cast: the sphere meets both faces at the same fraction.
        const Vec3 left{-1.5f, 0.0f, 10.0f};
        const Vec3 right{1.5f, 0.0f, 10.0f};
        GameObject& first = Box(leftFirst ? "Left" : "Right", leftFirst ? left : right, {2.0f, 2.0f, 2.0f});
        GameObject& second = Box(leftFirst ? "Right" : "Left", leftFirst ? right : left, {2.0f, 2.0f, 2.0f});
        Physics::SyncTransforms();
        const std::span<const RaycastHit> all =
            Physics::SphereCastAll({0.0f, 0.0f, 0.0f}, 1.0f, math::Forward(), 50.0f);
        ASSERT_EQ(all.size(), 2u);
        ASSERT_EQ(all[0].distance, all[1].distance);
        EntryOrder order;
        world_.bulletWorld().getBroadphase()->aabbTest(btVector3(-3.0f, -3.0f, -3.0f),
                                                       btVector3(3.0f, 3.0f, 60.0f), order);
        ASSERT_EQ(order.names.size(), 2u);
        const std::optional<RaycastHit> hit =
            Physics::SphereCast({0.0f, 0.0f, 0.0f}, 1.0f, math::Forward(), 50.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->name(), order.names.front())
            << (leftFirst ? "left made first" : "right made first");
        first.SetActive(false);
        second.SetActive(false);
    }
}

}  // namespace
}  // namespace platform::testing
