/*
 * A traffic pool is built from chosen lanes and cars, stepped once so that it creates its cars,
 * and then raced with the camera moved by hand. The tests fix when a car is taken from behind or
 * far ahead and placed anew, what happens if its new place is occupied, how the gaps shrink as
 * difficulty rises, and how boosters appear and vanish. `Build` has to come before `Race`, because
 * the cars exist only after the first frame and nothing is re-spawned on its own until the session
 * says the game has started. Random draws are pinned, so lanes, gaps and chances are known
 * numbers.
 */
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "traffic/TZ_BoundsExtension.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/traffic/TrafficTestScene.h"
#include <gtest/gtest.h>

#include <vector>

namespace game {

namespace {

using platform::Vec3;

// A pool of `cars` sedans on the given lanes, started (its Start made the cars) but not racing.
class TZ_TrafficPoolingTest : public ::testing::Test {
  protected:
    // The first frame runs the pool's Start.
    void Build(std::vector<float> laneX, int cars, std::vector<std::string> boosters = {},
               double firstFrame = platform::FrameClock::kFixedDeltaTime) {
        scenes::RaceTrafficOptions options;
        options.laneX = std::move(laneX);
        options.cars = {{scenes::traffic::kSedan, cars}};
        options.boosterTemplates = std::move(boosters);
        pool = scenes::BuildRaceTraffic(options);
        // The length of this frame is a parameter because it enters the pool's clock. The booster
        // tests pass 0.25 to stay on exact quarter seconds.
        scene.engine.Step(firstFrame);
    }
    void Race(TZ_GamePlayHandler::Mode mode = TZ_GamePlayHandler::Mode::OneWay) {
        scene.session->gameStarted = true;
        scene.session->mode = mode;
    }
    TZ_TrafficCar& Car(std::size_t index) { return *pool->_trafficCars.at(index); }
    // The next re-spawn's lane and gap; a gap outside the allowed range is clamped into it.
    static void PinRespawn(int lane, float gap) {
        // The lane is an integer draw and the gap a float draw. Pinned values are used up in turn,
        // so two calls prepare two re-spawns.
        platform::Random::Source().PinInt(lane);
        platform::Random::Source().PinFloat(gap);
    }

    traffic_test::TrafficScene scene;
    platform::Ref<TZ_TrafficPooling> pool;
};

TEST_F(TZ_TrafficPoolingTest, StartMakesTheWholePoolInactiveAtTheOriginUnderTheContainer) {
    pool = scenes::BuildRaceTraffic();
    scene.StepPhysics();
    ASSERT_TRUE(pool->container);
    EXPECT_EQ(pool->container->name(), "Traffic Container");
    ASSERT_EQ(pool->_trafficCars.size(), 40u);
    for (const auto& car : pool->_trafficCars) {
        EXPECT_FALSE(car->gameObject().activeSelf());
        EXPECT_EQ(car->transform().position(), Vec3{});
        EXPECT_EQ(car->transform().parent(), &pool->container->transform());
    }
    EXPECT_EQ(TZ_TrafficPooling::Instance(), pool.Get());
}

TEST_F(TZ_TrafficPoolingTest, NothingMovesBeforeTheRaceStarts) {
    Build({-2.5f, 2.5f}, 2);
    // Cars at the origin are now 500 behind the camera, far past the limit of 100, so only the
    // missing race start holds them back.
    scene.SetCameraZ(500.0f);
    scene.StepPhysics(10);
    for (const auto& car : pool->_trafficCars) EXPECT_FALSE(car->gameObject().activeSelf());
    EXPECT_EQ(pool->elapsedTime, 0.0f);
}

struct RecycleCase {
    float carOffset;  // car z minus camera z
    bool respawned;
};

class RecycleDistance : public TZ_TrafficPoolingTest, public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(RecycleDistance, RespawnsOnlyPastTheLimits) {
    Build({-2.5f, 2.5f}, 1);
    Race();
    const float cameraZ = 500.0f;
    scene.SetCameraZ(cameraZ);
    const Vec3 parked{2.5f, 0.0f, cameraZ + GetParam().carOffset};
    // The car is still inactive here. Inactive cars are checked for distance as well, which is how
    // the pool puts its cars on the road in the first place.
    Car(0).transform().SetPosition(parked);
    PinRespawn(0, 150.0f);
    scene.StepPhysics();
    if (GetParam().respawned) {
        EXPECT_TRUE(Car(0).gameObject().activeSelf());
        // The gap counts from the camera, not from the car's old place: 500 + 150 = 650 in lane 0.
        EXPECT_EQ(Car(0).transform().position(), (Vec3{-2.5f, 0.0f, cameraZ + 150.0f}));
        EXPECT_EQ(Car(0).currentLine, 0);
    } else {
        EXPECT_FALSE(Car(0).gameObject().activeSelf());
        EXPECT_EQ(Car(0).transform().position(), parked);
    }
}

// Both limits are exclusive. With the camera at 500 a car at 400 or 800 stays, and a hundredth
// beyond either it is moved.
INSTANTIATE_TEST_SUITE_P(Limits, RecycleDistance,
                         ::testing::Values(RecycleCase{-100.0f, false}, RecycleCase{-100.01f, true},
                                           RecycleCase{300.0f, false}, RecycleCase{300.01f, true},
                                           RecycleCase{0.0f, false}));

struct FacingCase {
    TZ_GamePlayHandler::Mode mode;
    float laneX;
    float forwardZ;
};

class OncomingFacing : public TZ_TrafficPoolingTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(OncomingFacing, TwoWayTurnsCarsOnLanesAtMinusTwoOrLess) {
    Build({GetParam().laneX}, 1);
    Race(GetParam().mode);
    // The car waits at the origin, so this puts it just over 100 behind the camera and makes it
    // due.
    scene.SetCameraZ(100.01f);
    scene.StepPhysics();
    ASSERT_TRUE(Car(0).gameObject().activeSelf());
    EXPECT_NEAR(Car(0).transform().forward().z, GetParam().forwardZ, 1e-5f);
}

// A lane at exactly -2 counts as oncoming and one at -1.99 does not. Outside two-way mode even the
// lane at -6 faces forward.
INSTANTIATE_TEST_SUITE_P(Lanes, OncomingFacing,
                         ::testing::Values(FacingCase{TZ_GamePlayHandler::Mode::TwoWay, -2.0f, -1.0f},
                                           FacingCase{TZ_GamePlayHandler::Mode::TwoWay, -1.99f, 1.0f},
                                           FacingCase{TZ_GamePlayHandler::Mode::OneWay, -6.0f, 1.0f},
                                           FacingCase{TZ_GamePlayHandler::Mode::Bomb, -6.0f, 1.0f}));

TEST_F(TZ_TrafficPoolingTest, ClippingRespawnIsParkedUntilTheCameraPassesItsPlace) {
    Build({-2.5f, 2.5f}, 2);
    Race();
    scene.SetCameraZ(100.01f);
    // Both cars are due in the same step and draw the same lane and gap, so the second must clip
    // the first.
    PinRespawn(0, 150.0f);
    PinRespawn(0, 150.0f);
    scene.StepPhysics();
    const Vec3 place{-2.5f, 0.0f, 100.01f + 150.0f};
    EXPECT_TRUE(Car(0).gameObject().activeSelf());
    EXPECT_FALSE(Car(1).gameObject().activeSelf()) << "the later car in list order is parked";
    EXPECT_EQ(Car(1).transform().position(), place);

    // The parked car is now exactly 100 behind, which is not yet past the limit, so it keeps its
    // place and stays inactive.
    scene.SetCameraZ(place.z + 100.0f);
    scene.StepPhysics();
    EXPECT_FALSE(Car(1).gameObject().activeSelf());
    EXPECT_EQ(Car(1).transform().position(), place);

    PinRespawn(1, 150.0f);
    const float passed = place.z + 100.02f;
    scene.SetCameraZ(passed);
    scene.StepPhysics();
    EXPECT_TRUE(Car(1).gameObject().activeSelf());
    EXPECT_EQ(Car(1).transform().position(), (Vec3{2.5f, 0.0f, passed + 150.0f}));
    // It was put at the same place but has driven on since, so it is still within 100 of the
    // camera.
    EXPECT_TRUE(Car(0).gameObject().activeSelf()) << "the first car was not due";
}

TEST_F(TZ_TrafficPoolingTest, ClippingIsTheOverlapOfTriggerBoxesOfActiveCars) {
    Build({-2.5f, 2.5f}, 2);
    const platform::BoxCollider& first = *Car(0).triggerCollider;
    // Taken from the collider instead of written out, so the touching case below lands exactly on
    // the edge. Boxes that just touch count as clipping, and a hundredth more sets them apart.
    const float length = first.bounds().size().z;
    Car(0).gameObject().SetActive(true);
    Car(1).gameObject().SetActive(true);
    struct Case {
        Vec3 secondPosition;
        bool clipping;
    };
    // The sedan's trigger box is 2.85 wide and 18 long.
    for (const Case& c : {Case{{0.0f, 0.0f, length}, true}, Case{{0.0f, 0.0f, length + 0.01f}, false},
                          Case{{2.84f, 0.0f, 0.0f}, true}, Case{{2.86f, 0.0f, 0.0f}, false}}) {
        Car(1).transform().SetPosition(c.secondPosition);
        EXPECT_EQ(pool->CheckIfClipping(first), c.clipping)
            << c.secondPosition.x << ", " << c.secondPosition.z;
    }
    // Both boxes now coincide, so the answer depends only on the second car being inactive and on
    // the first not being compared with itself.
    Car(1).transform().SetPosition({});
    Car(1).gameObject().SetActive(false);
    EXPECT_FALSE(pool->CheckIfClipping(first)) << "inactive cars and the car's own box do not count";
}

// The pool's answer is compared with a full box test at 2401 positions along the road. A shortcut
// that skips distant cars passes only if it allows for each scale and turn that can lengthen a
// box.
TEST_F(TZ_TrafficPoolingTest, ClippingPassesOverFarCarsOnlyWhereTheFullBoxTestFindsNoOverlap) {
    Build({-2.5f, 2.5f}, 2);
    Car(0).gameObject().SetActive(true);
    Car(1).gameObject().SetActive(true);
    const platform::BoxCollider& first = *Car(0).triggerCollider;
    const platform::BoxCollider& second = *Car(1).triggerCollider;
    // The answer as the boxes themselves give it, with both worked out in full.
    const auto overlapping = [&] {
        return TZ_BoundsExtension::ContainBounds(first.transform(), first.bounds(), second.bounds());
    };
    platform::Transform& container = pool->container->transform();
    platform::Transform& volume = second.transform();
    const Vec3 one{1.0f, 1.0f, 1.0f};
    struct Case {
        Vec3 containerScale;
        Vec3 carScale;
        Vec3 volumeScale;
        float carTurn;  // degrees about the up axis
    };
    // Every stretch of the chain that carries the second box along the road counts: the container's, the
    // car's, its volume's own, turned or not.
    for (const Case& c :
         {Case{one, one, one, 0.0f}, Case{{1.0f, 1.0f, 3.0f}, one, one, 0.0f},
          Case{one, {0.5f, 1.0f, 4.0f}, one, 90.0f}, Case{one, one, {1.0f, 1.0f, 6.0f}, 180.0f},
          Case{{2.0f, 1.0f, 0.5f}, {3.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f}, 37.0f}}) {
        container.SetLocalScale(c.containerScale);
        // Undoes the container's scale for the first car, so its box keeps its size and only the
        // second box varies.
        Car(0).transform().SetLocalScale(one / c.containerScale);
        Car(1).transform().SetLocalScale(c.carScale);
        volume.SetLocalScale(c.volumeScale);
        Car(1).transform().SetRotation(platform::math::AngleAxis(c.carTurn, platform::math::Up()));
        int overlaps = 0;
        int apart = 0;
        // Steps of 0.125 are exact in binary, so no rounding builds up. The range is wide enough
        // for the longest box, 6 x 18 = 108, to pass clear of the first at both ends.
        for (float z = -150.0f; z <= 150.0f; z += 0.125f) {
            Car(1).transform().SetPosition({0.5f, 0.0f, z});
            const bool expected = overlapping();
            EXPECT_EQ(pool->CheckIfClipping(first), expected) << "car turned " << c.carTurn << " at z " << z;
            (expected ? overlaps : apart) += 1;
        }
        // Each shape must have produced both answers, otherwise the agreement above would prove
        // little.
        EXPECT_GT(overlaps, 0);
        EXPECT_GT(apart, 0);
    }
}

TEST_F(TZ_TrafficPoolingTest, DifficultyGrowsOverTwoMinutesOfRacingAndRespawnsUseLastFramesValue) {
    Build({-2.5f}, 1);
    Race();
    // Quarter-second frames: exact sums.
    auto race = [&](int seconds) {
        for (int frame = 0; frame < 4 * seconds; ++frame) scene.engine.Step(0.25);
    };
    race(60);
    // The multiplier rises from 1 to 3 over 120 seconds: 1 + 2 x 60 / 120 = 2.
    EXPECT_FLOAT_EQ(pool->currentDifficultyMultiplier, 2.0f);
    platform::Time::SetTimeScale(0.0f);
    scene.engine.Step(1.0 / 3.0);
    EXPECT_FLOAT_EQ(pool->elapsedTime, 60.0f) << "frozen game time adds nothing";
    platform::Time::SetTimeScale(1.0f);
    // This brings the race to 119 s, where the multiplier is about 2.98. The next 31 s run past
    // the two minutes and show that it stops at 3.
    race(59);
    EXPECT_LT(pool->currentDifficultyMultiplier, 3.0f);
    race(31);
    EXPECT_FLOAT_EQ(pool->currentDifficultyMultiplier, 3.0f);

    // The gap is drawn from [100 / m, 300 / m] with m as left by the previous frame.
    pool->currentDifficultyMultiplier = 1.5f;
    scene.SetCameraZ(10000.0f);
    // The huge draw is clamped to the top of the range, 300 / 1.5 = 200. The same frame then works
    // out the multiplier afresh, so the next draw, clamped to the bottom, gives 100 / 3.
    PinRespawn(0, 1e9f);
    scene.StepPhysics();
    EXPECT_FLOAT_EQ(Car(0).transform().position().z, 10000.0f + 200.0f);
    EXPECT_FLOAT_EQ(pool->currentDifficultyMultiplier, 3.0f);
    scene.SetCameraZ(20000.0f);
    PinRespawn(0, 0.0f);
    scene.StepPhysics();
    EXPECT_NEAR(Car(0).transform().position().z, 20000.0f + 100.0f / 3.0f, 1e-3f);
}

// Boosters are tried every `boosterSpawnInterval` seconds of game time, counted from the pool's
// start. Quarter-second frames keep the clock exact.
class BoosterTest : public TZ_TrafficPoolingTest {
  protected:
    void SetUp() override {
        // The pool's first frame comes before the race starts, and the booster clock counts from
        // that frame. No cars are made, so the pinned draws serve boosters alone.
        Build({-6.0f, -2.5f, 2.5f, 6.0f}, 0, {scenes::traffic::kBooster}, 0.25);
        Race();
    }
    // Runs the frames up to the next attempt (one second apart here), with the attempt's draws.
    void Attempt(float chanceDraw, int lane = 2) {
        // An attempt draws the chance first, then the lane, then which template to use. There is a
        // single booster template, so its index is 0.
        platform::Random::Source().PinValue(chanceDraw);
        platform::Random::Source().PinInt(lane);
        platform::Random::Source().PinInt(0);
        for (int frame = 0; frame < 4; ++frame) scene.engine.Step(0.25);
    }
};

TEST_F(BoosterTest, SpawnsOnTheAttemptThatDrawsAtMostTheChance) {
    EXPECT_EQ(pool->boosterSpawnInterval, 2.0f);
    // Seven quarters are 1.75 s, so the next frame completes the 2 s wait and makes the attempt.
    for (int frame = 0; frame < 7; ++frame) scene.engine.Step(0.25);
    platform::Random::Source().PinValue(0.2001f);
    pool->boosterSpawnInterval = 1.0f;  // read again before each wait: the next one is 1 s
    scene.engine.Step(0.25);
    EXPECT_TRUE(pool->_activeBoosters.empty()) << "0.2001 is above the chance";

    for (int frame = 0; frame < 3; ++frame) scene.engine.Step(0.25);
    platform::Random::Source().PinValue(0.2f);
    platform::Random::Source().PinInt(3);
    platform::Random::Source().PinInt(0);
    // Checked after three of the four frames, so a booster that came too early would be noticed.
    EXPECT_TRUE(pool->_activeBoosters.empty());
    scene.engine.Step(0.25);
    ASSERT_EQ(pool->_activeBoosters.size(), 1u) << "0.2 spawns, on the fourth frame of the wait";
    const platform::GameObject& booster = *pool->_activeBoosters.front();
    // Lane 3 is at x 6, and a booster is placed 120 ahead of the camera, which is still at z 0.
    EXPECT_EQ(booster.transform().position(), (Vec3{6.0f, 0.5f, 120.0f}));
    EXPECT_EQ(booster.transform().parent(), nullptr);
    EXPECT_EQ(pool->lastBoosterSpawnZ, 120.0f);
}

TEST_F(BoosterTest, KeepsFortyUnitsBetweenBoosters) {
    // The highest draw is above the chance, so the first attempt fails and leaves the list empty
    // for the spacing test.
    platform::Random::Source().PinValue(1.0f);
    for (int frame = 0; frame < 7; ++frame) scene.engine.Step(0.25);
    pool->boosterSpawnInterval = 1.0f;
    scene.engine.Step(0.25);  // the end of the first, 2 s wait
    ASSERT_TRUE(pool->_activeBoosters.empty());
    // Acts as if a booster had just been placed at 120. A new one would go 120 ahead of the
    // camera: at 39.9 that is 159.9, too close, and at 40 it is 160, exactly 40 further on and
    // accepted.
    pool->lastBoosterSpawnZ = 120.0f;
    struct Case {
        float cameraZ;
        std::size_t boosters;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{39.9f, 0}, Case{40.0f, 1}, Case{79.9f, 1}, Case{80.0f, 2}}) {
        scene.SetCameraZ(c.cameraZ);
        Attempt(0.0f);
        EXPECT_EQ(pool->_activeBoosters.size(), c.boosters) << "camera at " << c.cameraZ;
    }
    EXPECT_EQ(pool->lastBoosterSpawnZ, 200.0f);
}

TEST_F(BoosterTest, RemovesBoostersFallenBehindAndDropsCollectedOnes) {
    platform::GameObject& boosterTemplate = *platform::Assets().LoadTemplate(scenes::traffic::kBooster);
    auto place = [&](float z) -> platform::GameObject& {
        platform::GameObject& booster = platform::Instantiate(boosterTemplate, Vec3{0.0f, 0.5f, z}, {});
        pool->_activeBoosters.emplace_back(booster);
        return booster;
    };
    scene.SetCameraZ(100.0f);
    // A booster exactly 30 behind the camera is kept, and one 30.01 behind is removed.
    platform::Ref<platform::GameObject> exactly = place(70.0f);
    platform::Ref<platform::GameObject> behind = place(69.99f);
    platform::Ref<platform::GameObject> collected = place(150.0f);
    // Destroyed without telling the pool, as if picked up. The pool's reference goes empty and the
    // next frame must drop it from the list.
    platform::Destroy(*collected);
    // One quarter second is far short of the 2 s interval, so no new booster can disturb the
    // count.
    scene.engine.Step(0.25);
    EXPECT_TRUE(exactly);
    EXPECT_FALSE(behind);
    EXPECT_FALSE(collected);
    ASSERT_EQ(pool->_activeBoosters.size(), 1u);
    EXPECT_EQ(pool->_activeBoosters.front(), exactly);
}

// The race is never started here: a direct request places cars even while the regular recycling is
// idle.
TEST_F(TZ_TrafficPoolingTest, RespawnsCarsJustAheadOfThePlayerOnRequest) {
    Build({-2.5f, 2.5f}, 3);
    struct Case {
        float z;
        bool moved;
    };
    const Case cases[] = {{0.0f, false}, {10.0f, true}, {30.0f, false}};
    for (std::size_t index = 0; index < 3; ++index) {
        Car(index).gameObject().SetActive(true);
        Car(index).transform().SetPosition(
            {-2.5f + 5.0f * static_cast<float>(index % 2), 0.0f, cases[index].z});
    }
    scene.SetCameraZ(0.0f);
    // One pinned draw is enough, because a single car qualifies. The limits are exclusive at both
    // ends, so the cars at 0 and at 30 stay and the one at 10 goes to 200.
    PinRespawn(1, 200.0f);
    pool->ReAlignTrafficInFrontOfPlayer(Vec3{}, 30.0f);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(Car(index).transform().position().z == 200.0f, cases[index].moved) << index;
    }
}

TEST_F(TZ_TrafficPoolingTest, WithoutLanesNothingIsPlacedAndTemplatesWithoutATrafficCarAreLeftOut) {
    platform::Assets().RegisterTemplate(
        "Plain Box", [](platform::GameObject& root) { root.AddComponent<platform::BoxCollider>(); });
    // Built by hand rather than through `Build`, so that the pool has no lanes at all.
    auto& object = platform::GameObject::Create("TZ_TrafficPooling");
    pool = object.AddComponent<TZ_TrafficPooling>();
    // Nine objects are asked for, but the three boxes have no traffic car and the four others have
    // no template, so only the two sedans are made.
    pool->trafficCars = {{platform::Assets().LoadTemplate("Plain Box"), 3},
                         {platform::Assets().LoadTemplate(scenes::traffic::kSedan), 2},
                         {nullptr, 4}};
    pool->boosterPrefabs = {platform::Assets().LoadTemplate(scenes::traffic::kBooster)};
    // With a certain chance the draw cannot be what holds the boosters back. That leaves the lack
    // of lanes as the reason none appear.
    pool->boosterSpawnChance = 1.0f;
    scene.StepPhysics();
    ASSERT_EQ(pool->_trafficCars.size(), 2u);
    EXPECT_EQ(pool->container->transform().childCount(), 2u);

    Race();
    // This makes both cars long overdue, so they stay at the origin only because there is no lane
    // to put them in.
    scene.SetCameraZ(1000.0f);
    for (int frame = 0; frame < 12; ++frame) scene.engine.Step(0.25);
    for (const auto& car : pool->_trafficCars) {
        EXPECT_FALSE(car->gameObject().activeSelf());
        EXPECT_EQ(car->transform().position(), Vec3{});
    }
    EXPECT_TRUE(pool->_activeBoosters.empty());
}

}  // namespace

}  // namespace game
