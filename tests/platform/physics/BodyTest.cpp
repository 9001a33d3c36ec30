/*
 * Checks how bodies, box colliders and a wheel behave once they belong to game objects. The tests
 * place boxes, advance the world in steps of 0.02 s and compare transforms, velocities, ray hits
 * and world counts with numbers worked out by hand. Data crosses the transform both ways: a step
 * writes the simulated pose into it, and a position set by the caller between steps is taken over
 * by the body. Boxes made with a mass are handled through Body, while those made without one serve
 * as fixed surroundings. Moving objects that must not disturb each other are set apart or
 * deactivated.
 */
#include "platform/physics/WheelCollider.h"

#include "PhysicsTestSupport.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace platform::testing {
namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own while
// Box, Body, Steps and world_ stay within reach.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, DynamicBodyFallsAndWritesItsPoseBack) {
    GameObject& crate = Box("Crate", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 5.0f);
    // Fifty steps of 0.02 s make one second. The stepwise fall is 9.81 * 0.0004 * 1275 = 5.003 m,
    // against 4.905 m for the continuous formula, so the tolerance of 1 mm tells the two apart.
    Steps(50);
    // Semi-implicit Euler: y = 10 - g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(crate.transform().position().y, 10.0f - 9.81f * 0.0004f * 50.0f * 51.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(Body(crate).velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, TeleportKeepsVelocity) {
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
    Body(car).SetUseGravity(false);
    Body(car).SetVelocity({0.0f, 0.0f, 10.0f});
    Steps(5);
    // The new position must replace the simulated one without being read as motion. The next step
    // then adds 10 m/s * 0.02 s = 0.2 m, which gives z = 100.2.
    car.transform().SetPosition({5.0f, 0.0f, 100.0f});
    Steps(1);
    EXPECT_NEAR(car.transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(car.transform().position().z, 100.2f, 1e-3f);
    EXPECT_NEAR(Body(car).velocity().z, 10.0f, 1e-4f);
}

TEST_F(BodyTest, ContainerShiftMovesChildBodyAndKeepsItsRelativePlaceAndVelocity) {
    GameObject& container = GameObject::Create("Traffic Container");
    GameObject& car = Box("Car", {2.0f, 0.0f, 1010.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
    car.transform().SetParent(&container.transform());
    Body(car).SetUseGravity(false);
    Body(car).SetVelocity({0.0f, 0.0f, 20.0f});
    GameObject& other = Box("Other", {-2.0f, 0.0f, 1000.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
    other.transform().SetParent(&container.transform());
    Body(other).SetUseGravity(false);
    Steps(1);
    // Taken after a step, so that both transforms already hold simulated poses. By now the car has
    // gone from 1010 to 1010.4 while the other one stands at 1000, a gap of 10.4.
    const Vec3 gap = car.transform().position() - other.transform().position();
    // Only the parent is moved, so the bodies must notice that their world pose changed through
    // the hierarchy. The car goes from 1010.4 to 10.4, and the next step takes it to 10.8.
    container.transform().SetPosition(container.transform().position() + Vec3{0.0f, 0.0f, -1000.0f});
    Steps(1);
    EXPECT_NEAR(car.transform().position().z, 10.8f, 1e-3f);
    EXPECT_NEAR(Body(car).position().z, 10.8f, 1e-3f);
    EXPECT_NEAR(Body(car).velocity().z, 20.0f, 1e-4f);
    const Vec3 gapAfter = car.transform().position() - other.transform().position();
    // The gap grows by the 0.4 m that the car drives in one step at 20 m/s. More or less would
    // mean that the shift reached the two bodies unequally or a step apart.
    EXPECT_NEAR(gapAfter.z - gap.z, 0.4f, 1e-3f);
    EXPECT_NEAR(gapAfter.x, gap.x, 1e-4f);
}

TEST_F(BodyTest, FrozenAxesIgnoreForcesContactsAndSetVelocities) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // The velocities set one by one or together.
    for (const bool together : {false, true}) {
        GameObject& car = Box("Car", {0.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
        RigidBody& body = Body(car);
        // Leaves movement along x and z and the turn about y free. The checks below cover both
        // sides: the frozen parts stay at zero or at their start, the free ones must still change.
        body.SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotationX |
                            BodyConstraints::FreezeRotationZ);
        if (together) {
            // Both branches ask for speed on frozen axes too: 5 upwards and 2 about x and z.
            // Either way of setting must drop those parts.
            body.SetVelocities({1.0f, 5.0f, 3.0f}, {2.0f, 1.0f, 2.0f});
        } else {
            body.SetVelocity({1.0f, 5.0f, 3.0f});
            body.SetAngularVelocity({2.0f, 1.0f, 2.0f});
        }
        // Applied off the centre, the force also produces torque about the frozen x axis and the
        // free y axis. Along z it adds 1e5 / 1500 * 0.02 = 1.33 m/s to the 3 m/s already set.
        body.AddForceAtPosition({0.0f, 0.0f, 1.0e5f}, {1.0f, 1.5f, 0.0f});
        Steps(20);
        SCOPED_TRACE(together ? "together" : "one by one");
        EXPECT_FLOAT_EQ(car.transform().position().y, 2.0f);
        EXPECT_FLOAT_EQ(body.velocity().y, 0.0f);
        const Vec3 up = car.transform().up();
        EXPECT_NEAR(up.y, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(body.angularVelocity().x, 0.0f);
        EXPECT_FLOAT_EQ(body.angularVelocity().z, 0.0f);
        EXPECT_NE(body.angularVelocity().y, 0.0f);
        EXPECT_GT(car.transform().position().z, 0.6f);
        // Clears the spot, because the next pass creates its car at the same place and the two
        // would collide.
        car.SetActive(false);
    }
}

TEST_F(BodyTest, AccelerationIgnoresMassAndDragSlowsDown) {
    struct Case {
        float mass;
        float drag;
        float expectedSpeed;
    };
    // 50 m/s^2 for one step gives 1 m/s whatever the mass; drag 1/s then divides by 1.02 per step.
    const Case cases[] = {{1.0f, 0.0f, 1.0f}, {1500.0f, 0.0f, 1.0f}, {1500.0f, 1.0f, 1.0f / 1.02f}};
    for (const Case& test : cases) {
        GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, test.mass);
        Body(car).SetUseGravity(false);
        // The acceleration acts for a single step. The undamped cases prove it: after the second
        // step they still expect 1 m/s, not 2.
        Body(car).AddForce({50.0f, 0.0f, 0.0f}, ForceMode::Acceleration);
        Steps(1);
        // Set only after the first step, so that the speed of 1 m/s is reached undamped and
        // exactly one step of drag follows: 1 / (1 + 1 * 0.02) = 1 / 1.02.
        Body(car).SetDrag(test.drag);
        Steps(1);
        EXPECT_NEAR(Body(car).velocity().x, test.expectedSpeed, 1e-4f)
            << test.mass << " kg, drag " << test.drag;
        car.SetActive(false);
    }
}

TEST_F(BodyTest, KinematicSwitchBothWays) {
    GameObject& car = Box("Car", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    RigidBody& body = Body(car);
    Steps(5);
    body.SetKinematic(true);
    // Becoming kinematic discards the falling speed at once, before another step runs.
    EXPECT_EQ(body.velocity(), Vec3{});
    const float heldAt = car.transform().position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(car.transform().position().y, heldAt);
    // A kinematic body follows its transform and pushes dynamic ones.
    GameObject& crate = Box("Crate", {0.0f, 5.0f, 3.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    Body(crate).SetUseGravity(false);
    for (int step = 0; step < 40; ++step) {
        // Forty moves of 0.1 m bring the car from z = 0 to 4, with a step after each one so that
        // the contact can build up. Its front face ends at 4.5, so a crate pushed without overlap
        // would have its centre near 5; the limit of 4.4 leaves room for contact softness.
        car.transform().Translate({0.0f, 0.0f, 0.1f}, Space::World);
        Steps(1);
    }
    EXPECT_NEAR(car.transform().position().z, 4.0f, 1e-4f);
    EXPECT_GT(crate.transform().position().z, 4.4f);
    body.SetKinematic(false);
    // Gravity must take hold again from rest: ten steps drop the car by 9.81 * 0.0004 * 55 = 0.216
    // m and give it -1.96 m/s, well past both limits.
    Steps(10);
    EXPECT_LT(car.transform().position().y, heldAt - 0.1f);
    EXPECT_LT(body.velocity().y, -1.0f);
}

TEST_F(BodyTest, DeactivatedObjectsLeaveTheWorldAndReturnAtTheirCurrentPose) {
    GameObject& crate = Box("Crate", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 1.0f);
    Body(crate).SetUseGravity(false);
    Body(crate).SetVelocity({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(world_.bodyCount(), 1u);
    crate.SetActive(false);
    EXPECT_EQ(world_.bodyCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    // Moved while out of the world. The ray after reactivation must meet the near face at 15 - 1 =
    // 14 m, not at the old 9 m, and without a step in between.
    crate.transform().SetPosition({0.0f, 0.0f, 15.0f});
    Steps(3);
    crate.SetActive(true);
    const std::optional<RaycastHit> hit = Physics::Raycast({}, math::Forward(), 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 14.0f, 1e-3f);
    // The upward speed set before deactivation survives the time spent outside.
    EXPECT_NEAR(Body(crate).velocity().y, 1.0f, 1e-5f);
    // A disabled collider alone leaves too; a disabled body leaves its collider static.
    crate.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({}, math::Forward(), 20.0f).has_value());
    crate.GetComponent<BoxCollider>()->SetEnabled(true);
    Body(crate).SetEnabled(false);
    const Vec3 before = crate.transform().position();
    Steps(5);
    EXPECT_EQ(crate.transform().position(), before);
    // The ray still hits the collider, but the hit names no body, since the disabled one no longer
    // owns the shape.
    EXPECT_FALSE(Physics::Raycast({}, math::Forward(), 20.0f)->rigidBody);
}

TEST_F(BodyTest, AParkedBodyKeepsItsBulletBodyAndTakesChangesMadeWhileOut) {
    GameObject& car = Box("Car", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 1.0f);
    Body(car).SetUseGravity(false);
    // Kept to compare addresses later. While the object is inactive the accessor returns null, so
    // the pointer has to be fetched beforehand.
    const btRigidBody* bullet = Body(car).bulletBody();
    ASSERT_NE(bullet, nullptr);
    car.SetActive(false);
    EXPECT_EQ(Body(car).bulletBody(), nullptr);
    // Changes while parked: a wider box, a new place, a kinematic body.
    car.GetComponent<BoxCollider>()->SetSize({8.0f, 2.0f, 2.0f});
    car.transform().SetPosition({3.0f, 0.0f, 10.0f});
    Body(car).SetKinematic(true);
    car.SetActive(true);
    EXPECT_EQ(Body(car).bulletBody(), bullet);
    const std::optional<RaycastHit> hit = Physics::Raycast({}, math::Forward(), 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidBody.Get(), &Body(car));
    Steps(3);
    EXPECT_TRUE(Body(car).isKinematic());
    EXPECT_EQ(car.transform().position(), Vec3(3.0f, 0.0f, 10.0f));
    // Destroying a parked body and collider frees their records with them.
    car.SetActive(false);
    // Destroyed while parked, so the cleanup can't rely on the object being in the world. The
    // counts are read after one more step.
    Destroy(car);
    Steps(1);
    EXPECT_EQ(world_.bodyCount(), 0u);
    EXPECT_EQ(world_.colliderCount(), 0u);
}

TEST_F(BodyTest, ManyParkedBodiesComeBackOrGoInAnyOrderEachWithItsOwnBulletBody) {
    // A garage parks every car but the one on display.
    std::vector<GameObject*> cars;
    std::vector<const btRigidBody*> bullets;
    for (int index = 0; index < 5; ++index) {
        cars.push_back(
            &Box("Car", {static_cast<float>(index) * 4.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 1.0f));
        Body(*cars.back()).SetUseGravity(false);
        // Fetched before the car is parked, because a parked body reports null.
        bullets.push_back(Body(*cars.back()).bulletBody());
        cars.back()->SetActive(false);
    }
    // This one goes without ever coming back, which must leave the other four parked records
    // intact.
    Destroy(*cars[0]);
    Steps(1);
    // Neither the order of parking nor its reverse, so a mix-up of records between the cars shows
    // as a wrong pointer.
    for (const int index : {2, 4, 1, 3}) {
        cars[static_cast<std::size_t>(index)]->SetActive(true);
        EXPECT_EQ(Body(*cars[static_cast<std::size_t>(index)]).bulletBody(),
                  bullets[static_cast<std::size_t>(index)])
            << index;
        Destroy(*cars[static_cast<std::size_t>(index)]);
        Steps(1);
    }
    EXPECT_EQ(world_.bodyCount(), 0u);
    EXPECT_EQ(world_.colliderCount(), 0u);
}

TEST_F(BodyTest, ABodyEnteringElsewhereLeavesRestingContactsAlone) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    // Three seconds, enough for the crate to settle on the floor and fall asleep. The assertion
    // after it guards the premise of the test.
    Steps(150);
    ASSERT_TRUE(Body(crate).IsSleeping());
    const Vec3 rest = crate.transform().position();
    const Quat turn = crate.transform().rotation();
    // A body entering far away (as a pooled car does) must not rebuild (and so wake) the crate.
    GameObject& other = Box("Other", {50.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    Steps(1);
    other.SetActive(false);
    Steps(1);
    other.SetActive(true);
    Steps(1);
    EXPECT_TRUE(Body(crate).IsSleeping());
    // Compared exactly, without a tolerance: a crate that was woken and solved again could shift
    // by a tiny amount and still look at rest.
    EXPECT_EQ(crate.transform().position(), rest);
    EXPECT_EQ(crate.transform().rotation(), turn);
}

TEST_F(BodyTest, AVelocitySetEveryStepKeepsABodyAwakeAndOneSetOnASleepingBodyWakesIt) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    Steps(150);
    ASSERT_TRUE(Body(crate).IsSleeping());
    // Far below the speed at which a body counts as moving: only the setting itself keeps it awake.
    const Vec3 creep{0.01f, 0.0f, 0.0f};
    Body(crate).SetVelocity(creep);
    // No step has run yet, so it is the setter itself that wakes the body.
    EXPECT_FALSE(Body(crate).IsSleeping());
    // Six seconds, twice the time in which the crate fell asleep above. At 0.01 m/s it creeps at
    // most 0.06 m and stays on the floor.
    for (int step = 0; step < 300; ++step) {
        Body(crate).SetVelocity(creep);
        Steps(1);
        ASSERT_FALSE(Body(crate).IsSleeping()) << "step " << step;
    }
    Steps(300);
    EXPECT_TRUE(Body(crate).IsSleeping()) << "left alone, it rests again";
}

TEST_F(BodyTest, CopiesOfABodyTemplateSimulateOnTheirOwn) {
    GameObject& original = Box("Car", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3.0f);
    Body(original).SetUseGravity(false);
    Body(original).SetVelocity({1.0f, 0.0f, 0.0f});
    GameObject& copy = Instantiate(original, {0.0f, 0.0f, 10.0f}, math::Identity());
    EXPECT_FLOAT_EQ(Body(copy).mass(), 3.0f);
    // Given to the copy alone. After ten steps, 0.2 s, the original must be at x = 0.2 from its
    // own 1 m/s and the copy at z = 10 + 0.4, so neither shares the other's state.
    Body(copy).SetVelocity({0.0f, 0.0f, 2.0f});
    Steps(10);
    EXPECT_NEAR(original.transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(copy.transform().position().z, 10.4f, 1e-4f);
    EXPECT_EQ(world_.bodyCount(), 2u);
}

TEST_F(BodyTest, BoxBoundsClosestPointAndContainment) {
    GameObject& box = Box("Box", {10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f});
    auto& collider = *box.GetComponent<BoxCollider>();
    collider.SetCenter({0.0f, 1.0f, 0.0f});
    // The quarter turn swaps the sides: the 4 m length now lies along x and the 2 m width along z.
    // With the centre raised by 1 the box spans x 8 to 12, y 0 to 2 and z -1 to 1. No step is run,
    // so the queries must follow the transform by themselves.
    box.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const Bounds bounds = collider.bounds();
    EXPECT_NEAR(bounds.center.y, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 1.0f, 1e-5f);
    struct Case {
        Vec3 point;
        Vec3 closest;
    };
    const Case cases[] = {
        {{10.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.0f}},  // inside: itself
        {{20.0f, 1.0f, 0.0f}, {12.0f, 1.0f, 0.0f}},  // beyond the turned long side
        {{10.0f, 5.0f, 5.0f}, {10.0f, 2.0f, 1.0f}},  // off a corner edge
    };
    for (const Case& test : cases) {
        const Vec3 closest = collider.ClosestPoint(test.point);
        EXPECT_NEAR(glm::distance(closest, test.closest), 0.0f, 1e-4f);
        EXPECT_TRUE(bounds.Contains(closest));
    }
    EXPECT_TRUE(bounds.Contains({12.0f, 2.0f, 1.0f}));  // faces count
    EXPECT_FALSE(bounds.Contains({12.01f, 1.0f, 0.0f}));
}

TEST_F(BodyTest, WheelFindsGroundBelowButNotItsOwnCar) {
    Box("Road", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    GameObject& car = Box("Car", {0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f);
    GameObject& wheelObject = GameObject::Create("Wheel");
    wheelObject.transform().SetParent(&car.transform(), false);
    // Puts the wheel at world height 1 - 0.2 = 0.8, on the side face of the car's own box, which
    // spans 0.5 to 1.5 in height. Without skipping its own car the search could report that box
    // instead of the road.
    wheelObject.transform().SetLocalPosition({1.0f, -0.2f, 1.5f});
    auto& wheel = wheelObject.AddComponent<WheelCollider>();
    wheel.SetRadius(0.4f);
    // The reach is radius plus suspension, 0.4 + 0.5 = 0.9 m, which covers the 0.8 m down to the
    // road surface at height 0. With 0.3 m further down it shrinks to 0.7 m and the road is out of
    // reach.
    wheel.SetSuspensionDistance(0.5f);
    EXPECT_EQ(wheel.attachedRigidBody(), &Body(car));
    const std::optional<RaycastHit> ground = wheel.GetGroundHit();
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->gameObject->name(), "Road");
    EXPECT_NEAR(ground->distance, 0.8f, 1e-4f);
    wheel.SetSuspensionDistance(0.3f);
    EXPECT_FALSE(wheel.GetGroundHit().has_value());
}

// A scripted scene: a ramp, a floor and a stack of boxes, some sliding into it. The checksum of the
// positions after N steps is fixed: Bullet gives bit-identical results for the same inputs.
TEST_F(BodyTest, ScriptedSceneGivesTheGoldenChecksum) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject& ramp = Box("Ramp", {0.0f, 1.0f, 8.0f}, {6.0f, 0.5f, 8.0f});
    ramp.transform().SetEulerAngles({-20.0f, 0.0f, 0.0f});
    std::vector<GameObject*> boxes;
    for (int index = 0; index < 8; ++index) {
        // Two rows of four: x runs -1.8, -0.6, 0.6, 1.8, which leaves 0.2 m between neighbours,
        // and the rows start at heights 4 and 5.5. No boxes overlap at the start. Changing these
        // numbers, the masses or the order of creation changes the inputs, and with them the
        // checksum.
        const float x = static_cast<float>(index % 4) * 1.2f - 1.8f;
        const float y = 4.0f + static_cast<float>(index / 4) * 1.5f;
        GameObject& crate = Box("Crate", {x, y, 9.0f}, {1.0f, 1.0f, 1.0f}, 10.0f + static_cast<float>(index));
        boxes.push_back(&crate);
    }
    GameObject& runner = Box("Runner", {0.0f, 0.5f, -8.0f}, {1.0f, 1.0f, 2.0f}, 50.0f);
    Body(runner).SetVelocity({0.0f, 0.0f, 12.0f});
    boxes.push_back(&runner);
    Steps(200);
    double checksum = 0.0;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const Vec3 position = boxes[index]->transform().position();
        // Prints each position, so that a changed checksum can be traced to the box that moved.
        std::printf("[ golden ] %zu: %.6f %.6f %.6f\n", index, position.x, position.y, position.z);
        // The weights differ by box and by axis, so two boxes trading places or two coordinates
        // being swapped would normally change the sum, which a plain total would hide.
        checksum += static_cast<double>(index + 1) * (position.x + 2.0 * position.y + 3.0 * position.z);
    }
    std::printf("[ golden ] checksum %.6f\n", checksum);
    EXPECT_NEAR(checksum, 654.690738, 1e-5);
}

}  // namespace
}  // namespace platform::testing
