/*
 * Checks the questions the game asks of the physics world (rays, sphere casts and box overlaps)
 * against boxes whose faces lie at known distances. One group covers filtering by layer and
 * trigger rule, one the geometry of the answers, and the rest whether colliders are found where
 * their transforms put them after moves, new parents, deactivation or destruction. Transform
 * changes reach the queries through a physics step, an explicit sync or the automatic sync, so
 * where a test places its Steps call is part of what it checks. Boxes are given by full size,
 * while overlap queries take half extents.
 */
#include "platform/physics/Physics.h"

#include "PhysicsTestSupport.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace platform::testing {
namespace {

// The query a parameterised test runs, so that one set of expectations covers all three.
enum class Kind { Ray, Sphere, Box };

// A solid box on layer 8 at z = 10 and a trigger box on layer 9 at z = 5, both 2 m wide, probed
// along +z from the origin (or by a box spanning both).
class QueryTest : public PhysicsTest, public ::testing::WithParamInterface<Kind> {
  protected:
    // Along z the solid box spans 9 to 11 and the trigger 4 to 6. Their different layers let a
    // mask pick either one.
    void SetUp() override {
        Box("Solid", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 0.0f, 8);
        Trigger("Sensor", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f}, 9);
    }

    // Names of the hit objects, nearest first.
    std::vector<std::string> Hits(std::uint32_t mask, TriggerRule rule) {
        std::vector<std::string> names;
        switch (GetParam()) {
            case Kind::Ray:
                for (const RaycastHit& hit : Physics::RaycastAll({}, math::Forward(), 100.0f, mask, rule)) {
                    names.push_back(hit.gameObject->name());
                }
                break;
            case Kind::Sphere:
                for (const RaycastHit& hit :
                     Physics::SphereCastAll({}, 0.5f, math::Forward(), 100.0f, mask, rule)) {
                    names.push_back(hit.gameObject->name());
                }
                break;
            case Kind::Box:
                // With a half extent of 3 around z = 7.5 the box spans 4.5 to 10.5 and so cuts
                // into both targets.
                for (Collider* collider : Physics::OverlapBox({0.0f, 0.0f, 7.5f}, {1.0f, 1.0f, 3.0f},
                                                              math::Identity(), mask, rule)) {
                    names.push_back(collider->name());
                }
                break;
        }
        return names;
    }
};

TEST_P(QueryTest, LayerMasksAndTriggerRulesChooseTheHits) {
    using Names = std::vector<std::string>;
    const std::uint32_t solid = LayerTable::MaskOf(8);
    const std::uint32_t sensor = LayerTable::MaskOf(9);
    // Overlaps list colliders in the order they entered the world, casts nearest first.
    const Names both = GetParam() == Kind::Box ? Names{"Solid", "Sensor"} : Names{"Sensor", "Solid"};
    EXPECT_EQ(Hits(kAllLayersMask, TriggerRule::Collide), both);
    // UseDefault follows the world's own setting, which lets queries hit triggers until it is
    // changed at the end of this test.
    EXPECT_EQ(Hits(kAllLayersMask, TriggerRule::UseDefault), both);
    EXPECT_EQ(Hits(kAllLayersMask, TriggerRule::Ignore), Names{"Solid"});
    EXPECT_EQ(Hits(solid, TriggerRule::Collide), Names{"Solid"});
    EXPECT_EQ(Hits(sensor, TriggerRule::Collide), Names{"Sensor"});
    // Mask and trigger rule must both let a collider through: the mask picks the sensor here, and
    // the rule drops it.
    EXPECT_EQ(Hits(sensor, TriggerRule::Ignore), Names{});
    EXPECT_EQ(Hits(LayerTable::MaskOf(3), TriggerRule::Collide), Names{});
    // The same call as above with UseDefault now has to lose the sensor, with no step in between.
    world_.SetQueriesHitTriggers(false);
    EXPECT_EQ(Hits(kAllLayersMask, TriggerRule::UseDefault), Names{"Solid"});
}

std::string KindName(const ::testing::TestParamInfo<Kind>& kind) {
    switch (kind.param) {
        case Kind::Ray:
            return "Ray";
        case Kind::Sphere:
            return "Sphere";
        case Kind::Box:
            return "Box";
    }
    // Reached only by a value outside the enumerators, which the switch does not return for.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EachQuery, QueryTest, ::testing::Values(Kind::Ray, Kind::Sphere, Kind::Box),
                         KindName);

class QueryGeometryTest : public PhysicsTest {
  protected:
    // Whether the collider named "Volume" reaches across the road's axis at `z` (a thin slab there).
    static bool VolumeAt(float z) {
        // The slab reaches 0.1 m either way along z, so a volume 1 m long is found while its
        // centre is within 0.6 m of the given place. The car may be in the slab too, hence the
        // check by name.
        for (Collider* found : Physics::OverlapBox({0.0f, 0.0f, z}, {0.6f, 0.6f, 0.1f})) {
            if (found->name() == "Volume") return true;
        }
        return false;
    }
};

// The car is 4 m long around z = 20, so its near face is at 18 and faces back along -z. A ray of
// 17.9 m stops just short of it, which shows that the length limit holds.
TEST_F(QueryGeometryTest, RayReportsPointNormalDistanceAndOwners) {
    GameObject& car = Box("Car", {1.0f, 0.0f, 20.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
    const std::optional<RaycastHit> hit = Physics::Raycast({1.0f, 0.0f, 0.0f}, math::Forward(), 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 18.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 18.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->gameObject.Get(), &car);
    EXPECT_EQ(hit->collider.Get(), car.GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidBody.Get(), &Body(car));
    EXPECT_FALSE(Physics::Raycast({1.0f, 0.0f, 0.0f}, math::Forward(), 17.9f).has_value());
}

// The wall's near face is at z = 19. A sphere of radius 1 touches it when its centre has travelled
// 18 m, so the distance is 18 while the contact point is at 19. The box around the origin overlaps
// the sphere at the start and must be passed over, not reported at distance 0.
TEST_F(QueryGeometryTest, SphereCastDistanceIsTravelOfTheSphereAndSkipsShapesAtTheStart) {
    GameObject& wall = Box("Wall", {0.0f, 0.0f, 20.0f}, {4.0f, 4.0f, 2.0f});
    Box("Own", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f});
    const std::optional<RaycastHit> hit =
        Physics::SphereCast({0.0f, 0.5f, 0.0f}, 1.0f, math::Forward(), 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.Get(), &wall);
    EXPECT_NEAR(hit->distance, 18.0f, 0.02f);
    EXPECT_NEAR(hit->point.z, 19.0f, 0.02f);
    EXPECT_FALSE(hit->rigidBody);
}

TEST_F(QueryGeometryTest, SphereCastSkipsEveryColliderOfTheIgnoredBody) {
    Box("Wall", {0.0f, 0.0f, 20.0f}, {4.0f, 4.0f, 2.0f});
    GameObject& car = Box("Car", {0.0f, 0.0f, 6.0f}, {2.0f, 2.0f, 2.0f}, 1000.0f);
    GameObject& bumper = Box("Bumper", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 1.0f});
    // Neither bumper nor sensor has a body of its own; as children of the car they count as parts
    // of its body. Passing true keeps them where they were placed in the world.
    bumper.transform().SetParent(&car.transform(), true);
    GameObject& sensor = Trigger("Sensor", {0.0f, 0.0f, 14.0f}, {2.0f, 2.0f, 2.0f});
    sensor.transform().SetParent(&car.transform(), true);
    GameObject& other = Box("Other", {0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 1.0f}, 1000.0f);

    // Gives the name of the first thing hit, or an empty string on a miss, so a miss fails the
    // comparison instead of reading an empty result.
    const auto nearest = [&](const RigidBody* ignored) {
        const std::optional<RaycastHit> hit = Physics::SphereCast(
            {}, 0.5f, math::Forward(), 50.0f, kAllLayersMask, TriggerRule::Collide, ignored);
        return hit ? hit->gameObject->name() : std::string();
    };
    EXPECT_EQ(nearest(nullptr), "Other");
    EXPECT_EQ(nearest(&Body(other)), "Car");
    // The body's own box, its child box and its trigger all belong to it.
    other.SetActive(false);
    EXPECT_EQ(nearest(&Body(car)), "Wall");
    // The list shows that each of the three colliders is skipped, at 5, 9.5 and 13, and not merely
    // the nearest.
    std::vector<std::string> all;
    for (const RaycastHit& hit : Physics::SphereCastAll({}, 0.5f, math::Forward(), 50.0f, kAllLayersMask,
                                                        TriggerRule::Collide, &Body(car))) {
        all.push_back(hit.gameObject->name());
    }
    EXPECT_EQ(all, std::vector<std::string>{"Wall"});
}

// The block begins at x = 2, so a half extent of 1.9 misses it and 2.1 reaches it. The thin box
// extends 0.1 along x as it stands, and 2.5 once its long side is turned that way.
TEST_F(QueryGeometryTest, OverlapBoxCountsTouchingFacesAndHonoursOrientation) {
    Box("Block", {3.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(Physics::OverlapBox({0.0f, 0.0f, 0.0f}, {1.9f, 1.0f, 1.0f}).size(), 0u);
    EXPECT_EQ(Physics::OverlapBox({0.0f, 0.0f, 0.0f}, {2.1f, 1.0f, 1.0f}).size(), 1u);
    // A thin box along z turned by 90 degrees reaches along x.
    EXPECT_EQ(Physics::OverlapBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 2.5f}).size(), 0u);
    EXPECT_EQ(
        Physics::OverlapBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 2.5f}, math::Euler(0.0f, 90.0f, 0.0f)).size(),
        1u);
}

TEST_F(QueryGeometryTest, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterSync) {
    GameObject& block = Box("Block", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
    // No step has run yet: a new collider is in the world as soon as it is made.
    EXPECT_TRUE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    block.transform().SetPosition({10.0f, 0.0f, 10.0f});
    // Still a hit, although the block has moved 10 m aside: without automatic sync, queries go on
    // seeing its old place until the sync below.
    EXPECT_TRUE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    // From here a query takes up pending moves itself, so the block is found back in the ray's
    // path without a sync or a step.
    world_.SetAutoSyncTransforms(true);
    block.transform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    block.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
}

// A block two levels down (holder, arm, block), 10 m ahead of the ray's origin; after each change the
// next step must find it where the change put it.
struct HierarchyChange {
    const char* name;
    std::function<void(Transform& holder, Transform& arm, Transform& block)> change;
    std::optional<float> distance;  // of the ray's hit along +z; none when the block is gone
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then show the case's name instead of the bytes of the object.
void PrintTo(const HierarchyChange& change, std::ostream* out) {
    *out << change.name;
}

class MovedColliderTest : public PhysicsTest, public ::testing::WithParamInterface<HierarchyChange> {};

TEST_P(MovedColliderTest, IsFoundWhereTheChangePutIt) {
    Transform& holder = GameObject::Create("Holder").transform();
    Transform& arm = GameObject::Create("Arm").transform();
    arm.SetParent(&holder, false);
    Transform& block = Box("Block", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}).transform();
    block.SetParent(&arm, true);
    // Lets physics take in the starting place at z = 10, so that the change which follows is a
    // move of a known collider.
    Steps(1);
    // Read, so that the change comes while the block's placement is up to date.
    EXPECT_NEAR(block.position().z, 10.0f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast({}, math::Forward(), 100.0f).has_value());

    GetParam().change(holder, arm, block);
    Steps(1);
    const std::optional<RaycastHit> hit = Physics::Raycast({}, math::Forward(), 100.0f);
    // Ends the test if one side has a distance and the other has none; past this line a hit means
    // there is an expected distance to read.
    ASSERT_EQ(hit.has_value(), GetParam().distance.has_value());
    if (hit) {
        EXPECT_NEAR(hit->distance, *GetParam().distance, 1e-3f);
    }
}

// Makes a second root at z = 30. The block's local z is 10, so keeping its local place under this
// parent puts it at 40 and its near face at 39.
Transform& Elsewhere() {
    Transform& other = GameObject::Create("Other").transform();
    other.SetPosition({0.0f, 0.0f, 30.0f});
    return other;
}

INSTANTIATE_TEST_SUITE_P(
    EachChange, MovedColliderTest,
    ::testing::Values(
        HierarchyChange{"TheHolderMoves",
                        [](Transform& holder, Transform&, Transform&) {
                            // The block goes from 10 to 15, though its own transform was not
                            // touched: the move must reach a collider two levels below.
                            holder.SetPosition({0.0f, 0.0f, 5.0f});
                        },
                        14.0f},
        HierarchyChange{"TheBlockMovesThenTheHolder",
                        [](Transform& holder, Transform&, Transform& block) {
                            block.SetLocalPosition({0.0f, 0.0f, 20.0f});
                            // Reading the position brings the block's placement up to date between
                            // the two moves, so the holder's move has to make it stale again. The
                            // block ends at 20 - 5 = 15.
                            EXPECT_NEAR(block.position().z, 20.0f, 1e-5f);
                            holder.SetPosition({0.0f, 0.0f, -5.0f});
                        },
                        14.0f},
        HierarchyChange{"TheArmIsTurned",
                        [](Transform&, Transform& arm, Transform&) {
                            // Turned half round, the arm carries the block to z = -10, behind the
                            // ray's origin, so there is nothing ahead to hit.
                            arm.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
                        },
                        std::nullopt},
        HierarchyChange{"TheHolderIsScaled",
                        [](Transform& holder, Transform&, Transform&) {
                            // Doubling z moves the centre to 20 and also stretches the half length
                            // to 2, so the near face is at 18. Scaling the place alone would give
                            // 19.
                            holder.SetLocalScale({1.0f, 1.0f, 2.0f});
                        },
                        18.0f},
        HierarchyChange{
            "TheBlockKeepsItsLocalPlaceUnderAnotherParent",
            [](Transform&, Transform&, Transform& block) { block.SetParent(&Elsewhere(), false); }, 39.0f},
        HierarchyChange{"TheArmKeepsItsLocalPlaceUnderAnotherParent",
                        [](Transform&, Transform& arm, Transform&) { arm.SetParent(&Elsewhere(), false); },
                        39.0f},
        HierarchyChange{"TheArmKeepsItsWorldPlaceUnderAnotherParentThatThenMoves",
                        [](Transform&, Transform& arm, Transform&) {
                            Transform& other = Elsewhere();
                            arm.SetParent(&other, true);
                            // The arm stays at world z = 0, which is -30 as seen from its new
                            // parent. With the parent at 50 the arm comes to 20, the block to 30
                            // and its face to 29.
                            other.SetPosition({0.0f, 0.0f, 50.0f});
                        },
                        29.0f},
        HierarchyChange{"TheArmIsDestroyed",
                        [](Transform&, Transform& arm, Transform&) { Destroy(arm.gameObject()); },
                        std::nullopt},
        HierarchyChange{"TheBlockMovesThenIsSwitchedOff",
                        [](Transform&, Transform&, Transform& block) {
                            block.SetLocalPosition({0.0f, 0.0f, 20.0f});
                            // The move is still waiting for the next step when the block leaves,
                            // and must not bring it back into the world.
                            block.gameObject().SetActive(false);
                        },
                        std::nullopt},
        HierarchyChange{"TheBlockMovesIsSwitchedOffAndComesBack",
                        [](Transform&, Transform&, Transform& block) {
                            block.SetLocalPosition({0.0f, 0.0f, 20.0f});
                            block.gameObject().SetActive(false);
                            // Coming back within the same frame, the block must be taken in at its
                            // new place, 20, and not where physics last knew it.
                            block.gameObject().SetActive(true);
                        },
                        19.0f}),
    [](const ::testing::TestParamInfo<HierarchyChange>& change) { return std::string(change.param.name); });

// Moves its object after the frame's physics step, then has it destroyed at the frame's end.
class MovesThenGoes final : public Component {
  public:
    // The move comes too late for this frame's step and the object is gone before the next, which
    // leaves physics with a noted move for a collider that no longer exists.
    void LateUpdate() override {
        transform().SetLocalPosition({0.0f, 0.0f, 20.0f});
        Destroy(gameObject());
    }
};

// The block would give a hit at 9 from its first place or at 19 from its last. Only when both are
// clear does the ray reach the far box, whose near face is at 49.
TEST_F(QueryGeometryTest, AColliderThatMovesAndGoesBetweenStepsIsForgotten) {
    GameObject& block = Box("Block", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
    Box("Far", {0.0f, 0.0f, 50.0f}, {2.0f, 2.0f, 2.0f});
    Steps(1);
    // Added after a step, so that the block is already known to physics when it moves and goes.
    block.AddComponent<MovesThenGoes>();
    Steps(3);
    const std::optional<RaycastHit> hit = Physics::Raycast({}, math::Forward(), 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 49.0f, 1e-3f);
}

// The volume rides 10 m ahead of the car. With the car at 140 it must be found at 150, and the
// place checked for emptiness, 130, is where it was one move before. Gravity is off because
// otherwise the car would fall away from the height of the slab while its body is on.
TEST_F(QueryGeometryTest, ATriggerFollowsItsParentBeforeAndAfterItsBodyGoesAndComesBack) {
    GameObject& car = Box("Car", {0.0f, 0.0f, 100.0f}, {2.0f, 1.0f, 4.0f}, 1000.0f);
    Body(car).SetUseGravity(false);
    GameObject& volume = Trigger("Volume", {0.0f, 0.0f, 110.0f}, {1.0f, 1.0f, 1.0f});
    volume.transform().SetParent(&car.transform(), true);
    // Each move of the car between steps, with the body on, off (the volume is then a static
    // collider under a plain parent) and on again.
    for (const bool bodyOn : {true, false, true}) {
        Body(car).SetEnabled(bodyOn);
        Steps(1);
        for (const float z : {120.0f, 140.0f}) {
            car.transform().SetPosition({0.0f, 0.0f, z});
            Steps(1);
            EXPECT_TRUE(VolumeAt(z + 10.0f)) << "body " << (bodyOn ? "on" : "off") << ", car at " << z;
            EXPECT_FALSE(VolumeAt(z - 10.0f)) << "body " << (bodyOn ? "on" : "off") << ", car at " << z;
        }
    }
}

TEST_F(QueryGeometryTest, ATriggerOnABodyFollowsTheBodyAndTheBodysContainer) {
    GameObject& container = GameObject::Create("Container");
    GameObject& car = Box("Car", {0.0f, 0.0f, 100.0f}, {2.0f, 1.0f, 4.0f}, 1000.0f);
    car.transform().SetParent(&container.transform(), true);
    Body(car).SetUseGravity(false);
    Body(car).SetVelocity({0.0f, 0.0f, 10.0f});
    GameObject& volume = Trigger("Volume", {0.0f, 0.0f, 110.0f}, {1.0f, 1.0f, 1.0f});
    volume.transform().SetParent(&car.transform(), true);
    Steps(5);
    const float carZ = car.transform().position().z;
    // Five steps at 10 m/s are 0.1 s, or 1 m, from the start at 100.
    EXPECT_NEAR(carZ, 101.0f, 1e-3f);
    // Placed before the step that moved the body last: where the body was one step earlier.
    EXPECT_TRUE(VolumeAt(carZ + 10.0f - 0.2f));
    // Moving the parent shifts the body without taking its speed: the next step adds its usual 0.2
    // m, which brings the car to about 101.2 - 100 = 1.2.
    container.transform().SetPosition({0.0f, 0.0f, -100.0f});
    Steps(1);
    EXPECT_NEAR(car.transform().position().z, carZ + 0.2f - 100.0f, 1e-3f);
    // No allowance for the step's travel is needed here, since 0.2 m lies within the 0.6 m at
    // which slab and volume still meet.
    EXPECT_TRUE(VolumeAt(carZ + 10.0f - 100.0f));
    EXPECT_FALSE(VolumeAt(carZ + 10.0f));
}

}  // namespace
}  // namespace platform::testing
