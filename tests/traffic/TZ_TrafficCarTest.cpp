/*
 * Cars copied from the sedan template are placed by hand in a four-lane scene, stepped through
 * physics, and checked for speed, lane choice, steering and crash state. Obstacles and other cars
 * are positioned by their distance from the car's forward sphere cast, because that distance
 * decides both how fast a car wants to go and whether it starts to overtake. Tests write a car's
 * state directly, such as its lane change or crash flag, then step and read what it made of it.
 * The race mode lives in the shared session, and pinned random draws replace chance where a draw
 * matters.
 */
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/traffic/TrafficTestScene.h"
#include <gtest/gtest.h>

#include <optional>

namespace game {

namespace {

using platform::Vec3;

// Four lanes at x -6, -2.5, 2.5 and 6 from the race scene's pool (which makes no cars here); the
// cars are sedans copied from the template, driven by hand.
class TZ_TrafficCarTest : public ::testing::Test {
  protected:
    TZ_TrafficCarTest() {
        scenes::RaceTrafficOptions options;
        options.cars.clear();
        pool = scenes::BuildRaceTraffic(options);
    }

    TZ_TrafficCar& Spawn(int lane, float z, float speed = 15.0f, bool oncoming = false) {
        // The lane lookup is dereferenced unchecked, so `lane` must be one of the pool's lanes, 0
        // to 3 here.
        const float x = pool->LinePosition(lane)->x;
        const platform::Quat heading =
            oncoming ? platform::math::AngleAxis(180.0f, platform::math::Up()) : platform::math::Identity();
        platform::GameObject& object = platform::Instantiate(
            *platform::Assets().LoadTemplate(scenes::traffic::kSedan), Vec3{x, 0.0f, z}, heading);
        auto& car = *object.GetComponent<TZ_TrafficCar>();
        car.currentLine = lane;
        // Set after the copy has woken. The base speed in `_maximumSpeed` was taken at waking, so
        // it keeps the template's value whatever `speed` is.
        car.maximumSpeed = speed;
        return car;
    }
    // A static box on the traffic layer whose near face is `hitDistance` ahead of the cast sphere of a
    // car at z 0 (the sphere's radius is 1).
    static platform::GameObject& Obstacle(float x, float hitDistance) {
        platform::GameObject& object = platform::GameObject::Create("Obstacle");
        object.SetLayer(scenes::layers::kTrafficCar);
        // The two added units are the sphere's radius and half the box's depth. For a hit at 10
        // the centre is at 12 and the near face at 11, and the sphere's front starts at 1, leaving
        // 10 to travel.
        object.transform().SetPosition({x, 1.0f, hitDistance + 1.0f + 1.0f});
        object.AddComponent<platform::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        return object;
    }
    // A traffic car `gap` ahead of the follower's cast sphere, moving at `speed`.
    TZ_TrafficCar& CarAhead(int lane, float gap, float speed) {
        // Half the sedan's length of 4.5. With a gap of 8 the car ahead is centred at 8 + 1 + 2.25
        // = 11.25, so its rear is at 9, which is 8 beyond the sphere's front.
        const float halfLength = 0.5f * 4.5f;
        TZ_TrafficCar& ahead = Spawn(lane, gap + 1.0f + halfLength, speed);
        return ahead;
    }

    traffic_test::TrafficScene scene;
    platform::Ref<TZ_TrafficPooling> pool;
};

TEST_F(TZ_TrafficCarTest, WakingMakesTheTriggerVolumeAndKeepsTheBaseSpeed) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    EXPECT_EQ(car._maximumSpeed, 15.0f) << "copied from the template's top speed when the car woke";
    ASSERT_TRUE(car.triggerCollider);
    const platform::BoxCollider& volume = *car.triggerCollider;
    EXPECT_EQ(volume.name(), "TriggerVolume");
    EXPECT_TRUE(volume.isTrigger());
    EXPECT_EQ(volume.gameObject().layer(), 0) << "not on the traffic layer";
    EXPECT_EQ(volume.transform().parent(), &car.transform());
    const Vec3 body = car.bodyCollider->size();
    // Four body lengths long and shifted forward by one, the volume reaches from one length behind
    // the body's centre to three lengths ahead. For a body of 4.5 that is -4.5 to 13.5.
    EXPECT_EQ(volume.size(), (Vec3{1.5f * body.x, body.y, 4.0f * body.z}));
    EXPECT_EQ(volume.transform().localPosition(), car.bodyCollider->center() + Vec3(0.0f, 0.0f, body.z));
    ASSERT_TRUE(car.rigid);
    EXPECT_EQ(car.rigid->interpolation(), platform::BodyInterpolation::Interpolate);
    // Sliding along x and z and turning about the up axis stay free, which is what driving and
    // changing lanes need.
    EXPECT_EQ(car.rigid->constraints(), platform::BodyConstraints::FreezePositionY |
                                            platform::BodyConstraints::FreezeRotationX |
                                            platform::BodyConstraints::FreezeRotationZ);
}

struct SpeedCase {
    std::optional<float> obstacle;  // hit distance of the cast
    float fraction;                 // of the top speed
};

class SpeedLaw : public TZ_TrafficCarTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedLaw, FollowsTheFreeDistanceAhead) {
    TZ_TrafficCar& car = Spawn(1, 0.0f, 20.0f);
    if (GetParam().obstacle) Obstacle(car.transform().position().x, *GetParam().obstacle);
    scene.StepPhysics();
    // With nothing ahead the cast reports its full range of 50.
    EXPECT_NEAR(car.distance, GetParam().obstacle.value_or(50.0f), 0.02f);
    EXPECT_NEAR(car.desiredSpeed, 20.0f * GetParam().fraction, 0.02f);
    // The body moves a share 3 x step of the way toward that speed along the heading.
    EXPECT_NEAR(car.rigid->velocity().z, 0.06f * car.desiredSpeed, 1e-4f);
}

// The fraction is (distance - 10) / 40, held between 0 and 1. A hit at 49 gives 39/40, at 30 gives
// 20/40, and at 10 or nearer the car wants to stop.
INSTANTIATE_TEST_SUITE_P(Distances, SpeedLaw,
                         ::testing::Values(SpeedCase{std::nullopt, 1.0f}, SpeedCase{49.0f, 39.0f / 40.0f},
                                           SpeedCase{30.0f, 0.5f}, SpeedCase{10.0f, 0.0f},
                                           SpeedCase{4.0f, 0.0f}));

TEST_F(TZ_TrafficCarTest, OncomingCarsDriveAlongMinusZByTheSameLawAndNeverSteer) {
    scene.session->mode = TZ_GamePlayHandler::Mode::TwoWay;
    TZ_TrafficCar& car = Spawn(0, 0.0f, 20.0f, true);
    // A lane change is asked for on purpose, so that an unchanged x and lane prove that it is
    // ignored.
    car.changingLines = ChangingLines::Right;
    // Each step closes 6% of the remaining difference. After 150 steps about 0.0001 of it is left,
    // well inside the tolerance of 0.01.
    scene.StepPhysics(150);
    EXPECT_NEAR(car.rigid->velocity().z, -20.0f, 0.01f);
    EXPECT_NEAR(car.transform().position().x, -6.0f, 1e-4f);
    EXPECT_NEAR(car.transform().forward().z, -1.0f, 1e-6f);
    EXPECT_EQ(car.currentLine, 0);
}

TEST_F(TZ_TrafficCarTest, ACarTurnedBetweenStepsDrivesAlongItsNewHeadingAndStraightensFromIt) {
    TZ_TrafficCar& car = Spawn(1, 0.0f, 20.0f);
    scene.StepPhysics(10);
    const platform::Quat across = platform::math::AngleAxis(90.0f, platform::math::Up());
    car.transform().SetRotation(across);
    scene.StepPhysics();
    // One step from no sideways speed gives about 0.06 of the desired speed along the new heading.
    // The bound of 0.05 leaves room for the car straightening in the same step.
    EXPECT_GT(car.rigid->velocity().x, 0.05f * car.desiredSpeed) << "pushed along +x, its new forward";
    EXPECT_LT(platform::math::Angle(car.transform().rotation(), platform::math::Identity()), 89.0f);
}

TEST_F(TZ_TrafficCarTest, TheRaceModeCountsFromTheNextStep) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    scene.StepPhysics(10);
    scene.session->mode = TZ_GamePlayHandler::Mode::TwoWay;
    // The request stays pending through the two-way steps. Switching the mode back is all it takes
    // for the same car to start turning one step later.
    car.changingLines = ChangingLines::Right;
    scene.StepPhysics(10);
    EXPECT_EQ(car.transform().rotation(), platform::math::Identity()) << "two-way traffic never steers";
    scene.session->mode = TZ_GamePlayHandler::Mode::OneWay;
    scene.StepPhysics();
    EXPECT_GT(platform::math::Angle(car.transform().rotation(), platform::math::Identity()), 0.1f);
}

struct OvertakeCase {
    float gap;
    float speedAhead;
    bool changes;
};

class SlowCarAhead : public TZ_TrafficCarTest, public ::testing::WithParamInterface<OvertakeCase> {};

// Both limits are exclusive: the free distance must be under 20 and the car ahead slower than 3.
// At 19.9 a speed of 2.9 triggers the change, while 3.0 does not.
TEST_P(SlowCarAhead, StartsALaneChangeOnlyCloseBehindAnAlmostStoppedCar) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    TZ_TrafficCar& ahead = CarAhead(1, GetParam().gap, 0.0f);
    // The car ahead has a top speed of 0 and would not pick up speed by itself, so its velocity is
    // given directly.
    ahead.rigid->SetVelocity({0.0f, 0.0f, GetParam().speedAhead});
    scene.StepPhysics();
    EXPECT_EQ(car.changingLines, GetParam().changes ? ChangingLines::Left : ChangingLines::Straight)
        << "distance " << car.distance;
}

INSTANTIATE_TEST_SUITE_P(Limits, SlowCarAhead,
                         ::testing::Values(OvertakeCase{19.9f, 2.9f, true}, OvertakeCase{20.05f, 2.9f, false},
                                           OvertakeCase{19.9f, 3.0f, false}, OvertakeCase{5.0f, 0.0f, true}));

struct SideCase {
    int lane;
    std::optional<int> blockedLane;
    ChangingLines chosen;
};

class OvertakeSide : public TZ_TrafficCarTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(OvertakeSide, PrefersTheLeftAndTakesTheRightWhenTheLeftIsShut) {
    TZ_TrafficCar& car = Spawn(GetParam().lane, 0.0f);
    CarAhead(GetParam().lane, 8.0f, 0.0f).maximumSpeed = 0.0f;
    // The blocker stands almost level with the car, one unit ahead in the neighbouring lane.
    if (GetParam().blockedLane) Spawn(*GetParam().blockedLane, 1.0f, 0.0f);
    scene.StepPhysics();
    EXPECT_EQ(car.changingLines, GetParam().chosen);
}

// Lane 0 has nothing to its left, so it goes right, and if lane 1 is taken as well the car stays
// where it is. From lane 1 the left is chosen unless lane 0 is occupied.
INSTANTIATE_TEST_SUITE_P(Sides, OvertakeSide,
                         ::testing::Values(SideCase{1, std::nullopt, ChangingLines::Left},
                                           SideCase{0, std::nullopt, ChangingLines::Right},
                                           SideCase{3, std::nullopt, ChangingLines::Left},
                                           SideCase{1, 0, ChangingLines::Right},
                                           SideCase{0, 1, ChangingLines::Straight}));

TEST_F(TZ_TrafficCarTest, ACrashedCarTakesTheChoiceButDoesNotActOnItUntilItRecovers) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    car.crashed = true;
    CarAhead(1, 8.0f, 0.0f).maximumSpeed = 0.0f;
    scene.StepPhysics(20);
    EXPECT_EQ(car.changingLines, ChangingLines::Left);
    EXPECT_EQ(car.transform().rotation(), platform::math::Identity());
    EXPECT_EQ(car.currentLine, 1);

    car.OnReAligned();
    // Three quarter-second frames stop short of the full second that recovery takes, and the
    // fourth completes it.
    for (int frame = 0; frame < 3; ++frame) scene.engine.Step(0.25);
    EXPECT_TRUE(car.crashed) << "0.75 s after the re-spawn";
    // Pinned just before the step that recovers the car, because recovery draws a new top speed. A
    // value this large is clamped to the upper end of the range.
    platform::Random::Source().PinFloat(1e9f);
    scene.engine.Step(0.25);
    EXPECT_FALSE(car.crashed);
    EXPECT_EQ(car.changingLines, ChangingLines::Straight);
    EXPECT_EQ(car.spawnProtection, 0.0f);
    EXPECT_EQ(car.rigid->velocity(), Vec3{});
    EXPECT_EQ(car.maximumSpeed, 1.5f * car._maximumSpeed) << "top of the draw [base, 1.5 x base]";
    scene.engine.Step(0.25);
    EXPECT_EQ(car.spawnProtection, 0.25f) << "the protection is counted again from the recovery";
}

TEST_F(TZ_TrafficCarTest, ALaneChangeArrivesHalfAUnitShortOfTheTargetLane) {
    struct Case {
        float x;
        bool arrived;
    };
    float z = 0.0f;
    // The target lane is at 2.5, so arrival counts from 2.0 onward. A car already beyond the
    // lane's centre, at 2.7, has arrived too.
    for (const Case& c : {Case{1.99f, false}, Case{2.0f, true}, Case{2.7f, true}}) {
        z += 100.0f;
        TZ_TrafficCar& car = Spawn(1, z);
        car.transform().SetPosition({c.x, 0.0f, car.transform().position().z});
        car.changingLines = ChangingLines::Right;
        scene.StepPhysics();
        EXPECT_EQ(car.currentLine, c.arrived ? 2 : 1) << c.x;
        EXPECT_EQ(car.changingLines, c.arrived ? ChangingLines::Straight : ChangingLines::Right) << c.x;
        platform::Destroy(car.gameObject());
    }
}

TEST_F(TZ_TrafficCarTest, ALaneChangeSteersAcrossAndArrives) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    car.changingLines = ChangingLines::Right;
    int steps = 0;
    // The step limit ends the loop if the car never arrives. The lane check after it then fails
    // instead of the test hanging.
    while (car.changingLines == ChangingLines::Right && steps < 2000) {
        scene.StepPhysics();
        ++steps;
        EXPECT_LE(platform::math::Angle(car.transform().rotation(), platform::math::Identity()),
                  5.0f + 1e-3f);
    }
    EXPECT_EQ(car.currentLine, 2);
    EXPECT_GE(car.transform().position().x, 2.0f);
    // Crossing from -2.5 to 2.0 has to take many steps, which rules out a sideways jump.
    EXPECT_GT(steps, 10);
}

TEST_F(TZ_TrafficCarTest, ALaneChangeAbortsWhenTheTargetLaneFillsAndTheCarStraightensWhereItIs) {
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    car.changingLines = ChangingLines::Right;
    // Long enough to leave the old lane, short enough not to arrive. The two assertions below hold
    // the test to that.
    scene.StepPhysics(60);
    ASSERT_EQ(car.changingLines, ChangingLines::Right);
    const float x = car.transform().position().x;
    ASSERT_GT(x, -2.5f);
    // The box is centred in the target lane five units ahead of the car: the 3 passed in plus the
    // helper's 2.
    Obstacle(2.5f, car.transform().position().z + 3.0f);
    scene.StepPhysics();
    EXPECT_EQ(car.changingLines, ChangingLines::Straight);
    EXPECT_EQ(car.currentLine, 1);
    scene.StepPhysics(200);
    EXPECT_LT(platform::math::Angle(car.transform().rotation(), platform::math::Identity()), 0.01f);
    EXPECT_LT(car.transform().position().x, 2.0f) << "left between the lanes";
}

TEST_F(TZ_TrafficCarTest, CollisionsCrashTheCarOnlyFromHalfASecondAfterRecovery) {
    struct Case {
        float protection;
        bool crashes;
    };
    for (const Case& c : {Case{0.49f, false}, Case{0.5f, true}}) {
        // The two cars stand at z 490 and 500, so the obstacle left over from the first case does
        // not touch the second car. A top speed of 0 keeps each in place.
        TZ_TrafficCar& car = Spawn(1, 1000.0f * c.protection, 0.0f);
        scene.StepPhysics();
        // The contact begins in the next physics step, which runs before the frame's clock update.
        Obstacle(car.transform().position().x, car.transform().position().z - 1.5f);
        car.spawnProtection = c.protection;
        scene.StepPhysics();
        EXPECT_EQ(car.crashed, c.crashes) << c.protection;
    }
}

TEST_F(TZ_TrafficCarTest, ACrashedCarCoastsToAStop) {
    TZ_TrafficCar& car = Spawn(1, 0.0f, 20.0f);
    scene.StepPhysics(100);
    car.crashed = true;
    const float before = car.desiredSpeed;
    scene.StepPhysics();
    // A crashed car keeps 98% of its desired speed per step. After the 500 further steps that is
    // about 0.00004 of the start, and the body's velocity follows it down.
    EXPECT_NEAR(car.desiredSpeed, before * 0.98f, 1e-4f);
    scene.StepPhysics(500);
    EXPECT_LT(platform::math::Magnitude(car.rigid->velocity()), 0.01f * before);
}

TEST_F(TZ_TrafficCarTest, TheHighBeamMessageMakesTheCarPullAside) {
    platform::LogCapture log;
    TZ_TrafficCar& car = Spawn(1, 0.0f);
    // The method is reached by name, so the call must find a receiver. Lane 0 is free, which makes
    // left the side chosen.
    EXPECT_TRUE(car.gameObject().SendMessage("ChangeLines"));
    EXPECT_EQ(car.changingLines, ChangingLines::Left);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace

}  // namespace game
