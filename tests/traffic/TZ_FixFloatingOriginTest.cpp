/*
 * Runs a race scene frame by frame and checks that pulling the world back by 1000 units along z
 * changes nothing that is measured from the player's car. ShiftScene builds road, traffic,
 * boosters, car and camera from one seed. One test races it twice, with and without a forced
 * shift, and compares the outcomes. The threshold fixture stops the game time after a warm-up, so
 * any movement left is the shift itself, and checks the limit and the list of shifted targets. The
 * last test uses a scene with neither road nor traffic pool.
 */
#include "platform/engine/FrameClock.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RoadTemplates.h"
#include "traffic/TZ_FixFloatingOrigin.h"
#include "traffic/TZ_RoadPooling.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include "tests/traffic/TrafficTestScene.h"
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {

namespace {

using platform::Vec3;

// A power of two is exact in binary, so frame times add up without rounding: 64 frames are exactly
// one second.
constexpr double kFrame = 1.0 / 64.0;
// What one shift subtracts from the place of each target.
const Vec3 kShift{0.0f, 0.0f, 1000.0f};

// Keeps the main camera behind the car, as the race camera does.
class FollowCar : public platform::Behaviour {
  public:
    // The place is rebuilt from the car's position, never accumulated, so the offset survives a
    // shift of the car. Without a target the camera stays where it is.
    void LateUpdate() override {
        if (target) transform().SetPosition(target->position() + Vec3{0.0f, 2.8f, -6.9f});
    }
    platform::Ref<platform::Transform> target;
};

// A race scene's road, traffic (two-way, so nobody changes lanes into the player), coin boosters
// and the player's car on the vehicle platform, driving at 30 m/s from z = startZ.
struct ShiftScene {
    // Two worlds with the same startZ and seed have to develop alike, since the forced-shift test
    // compares them object by object. The road and car templates are registered before they are
    // built or loaded.
    explicit ShiftScene(float startZ, std::uint64_t seed = 7) : scene(seed) {
        scenes::RegisterRoadTemplates(scene.engine);
        road = scenes::BuildRaceRoad({.scenery = false}).floatingOrigin;

        scenes::RaceTrafficOptions options;
        options.cars = {{scenes::traffic::kSedan, 6}, {scenes::traffic::kVan, 4}};
        options.boosterTemplates = {scenes::road::kCoin};
        traffic = scenes::BuildRaceTraffic(options);
        // A chance of 1 and a short interval bring boosters early; the tests below fail if none is
        // live after the warm-up.
        traffic->boosterSpawnChance = 1.0f;
        traffic->boosterSpawnInterval = 0.25f;

        scene.engine.Assets().RegisterTemplate("Test Car", [](platform::GameObject& root) {
            platform::CarModelSpec model;
            model.tag = "Player";
            model.layer = scenes::layers::kPlayerCar;
            platform::CarModelBuilder::Build(root, model);
            root.AddComponent<TZ_PlayerHandler>();
        });
        // Nobody drives this car: it is not controllable and gets its 30 m/s straight on the body
        // below, so both runs start with the same motion.
        platform::CarController* car = platform::Vehicles::Spawn(
            *scene.engine.Assets().LoadTemplate("Test Car"), {0.0f, 0.6f, startZ}, platform::math::Identity(),
            {.asPlayer = true, .controllable = false, .engineRunning = true});
        player = car->GetComponent<TZ_PlayerHandler>();
        player->canCrash = false;
        car->rigidBody()->SetVelocity({0.0f, 0.0f, 30.0f});
        follow = scene.camera->gameObject().AddComponent<FollowCar>();
        follow->target = car->transform();

        // The run is started last, once road, traffic, player and camera are in place.
        scene.session->mode = TZ_GamePlayHandler::Mode::TwoWay;
        scene.session->gameStarted = true;
    }

    // One engine step per frame with a fixed length, so equal counts mean equal simulated time: 90
    // frames are about 1.4 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.engine.Step(kFrame);
    }
    Vec3 Car() const { return player->transform().position(); }

    // Every moved object's place relative to the car, in a fixed order.
    std::vector<Vec3> Relative() const {
        std::vector<Vec3> places{scene.camera->transform().position() - Car()};
        for (const auto& copy : TZ_RoadPooling::Instance()->roads)
            places.push_back(copy->transform().position() - Car());
        // A parked traffic car enters as a zero vector instead of being skipped. That keeps index
        // i on the same car in both runs and leaves its meaningless place out of the comparison.
        for (const auto& car : traffic->_trafficCars) {
            places.push_back(car->gameObject().activeSelf() ? car->transform().position() - Car() : Vec3{});
        }
        // Boosters that are gone are skipped, so this list can be longer than the places it adds.
        for (const auto& booster : traffic->_activeBoosters) {
            if (booster) places.push_back(booster->transform().position() - Car());
        }
        return places;
    }

    // Declared first, so the engine inside it exists before the references below are filled and
    // outlives them.
    traffic_test::TrafficScene scene;
    platform::Ref<TZ_FixFloatingOrigin> road;
    platform::Ref<TZ_TrafficPooling> traffic;
    platform::Ref<TZ_PlayerHandler> player;
    platform::Ref<FollowCar> follow;
};

// The car stays far below the 1000 limit, so the only shift is the one called by hand. At a steady
// 30 m/s the 180 frames (2.8 s) would take it from 120 to about 204, or to about -796 in the
// shifted run.
TEST(TZ_FixFloatingOriginTest, AForcedShiftChangesNoPlaceRelativeToThePlayerCar) {
    // Holds plain values, because the world they are read from is destroyed when the lambda
    // returns. The pools are reached through a global instance, so the two worlds live one after
    // the other.
    struct Run {
        std::vector<Vec3> places;
        float distance;
        Vec3 car;
        int traffic;
        std::size_t boosters;
    };
    const auto race = [](bool shift) {
        ShiftScene world(120.0f);
        world.Frames(90);
        if (shift) world.road->ResetBack();
        world.Frames(90);
        int active = 0;
        for (const auto& car : world.traffic->_trafficCars) active += car->gameObject().activeSelf() ? 1 : 0;
        return Run{world.Relative(), world.player->distance, world.Car(), active,
                   world.traffic->_activeBoosters.size()};
    };
    const Run plain = race(false);
    const Run shifted = race(true);

    EXPECT_NEAR(shifted.car.z, plain.car.z - 1000.0f, 0.01f);
    EXPECT_GT(plain.traffic, 0) << "the scenario has traffic on the road";
    EXPECT_GT(plain.boosters, 0u) << "and live boosters";
    EXPECT_EQ(shifted.traffic, plain.traffic);
    EXPECT_EQ(shifted.boosters, plain.boosters);
    EXPECT_NEAR(shifted.distance, plain.distance, 1e-4f) << "the jump is no travel";
    // Distance counts in thousands of units: 84 units driven read as 0.084. This also proves that
    // the distance compared above is not just zero in both runs.
    EXPECT_NEAR(plain.distance, (plain.car.z - 120.0f) / 1000.0f, 0.01f);
    // Has to hold before the loop, which reads both lists with one index.
    ASSERT_EQ(shifted.places.size(), plain.places.size());
    for (std::size_t i = 0; i < plain.places.size(); ++i) {
        EXPECT_NEAR(glm::length(shifted.places[i] - plain.places[i]), 0.0f, 0.01f) << "place " << i;
    }
}

class TZ_FixFloatingOriginThreshold : public ::testing::Test {
  protected:
    // Traffic and boosters spread ahead; then the game time stops, so that only the frame step runs
    // and nothing but the shift moves anything.
    void SetUp() override {
        // Under two seconds of driving, which leaves the car well short of the limit, so no shift
        // has happened when a test begins.
        world.Frames(120);
        ASSERT_GT(world.traffic->_activeBoosters.size(), 0u);
        // Left on, it would rewrite the camera's place from the car's each frame and hide whether
        // the shift moved the camera.
        world.follow->SetEnabled(false);
        platform::Time::SetTimeScale(0.0f);
        // An object in no target list. It stands beyond 1000 itself, so it also shows that an
        // object's own place does not trigger or attract a shift.
        prop = platform::GameObject::Create("Prop").transform();
        prop->SetPosition({20.0f, 0.0f, 1200.0f});
    }
    void PlaceCarAt(float z) {
        platform::Transform& car = world.player->transform();
        car.SetPosition({car.position().x, car.position().y, z});
    }
    // Holds parents together with their children, such as the road parent and its copies. A child
    // shifted once by itself and once through its parent would show up 2000 back instead of 1000.
    // The references are collected once per test, so an index means the same object before and
    // after.
    std::vector<platform::Ref<platform::Transform>> Movers() const {
        std::vector<platform::Ref<platform::Transform>> movers{
            world.traffic->container->transform(), TZ_RoadPooling::Instance()->allRoads->transform(),
            world.player->transform(), world.scene.camera->transform()};
        for (const auto& booster : world.traffic->_activeBoosters) movers.emplace_back(booster->transform());
        for (const auto& car : world.traffic->_trafficCars) movers.emplace_back(car->transform());
        for (const auto& copy : TZ_RoadPooling::Instance()->roads) movers.emplace_back(copy->transform());
        return movers;
    }
    static std::vector<Vec3> Places(const std::vector<platform::Ref<platform::Transform>>& movers) {
        std::vector<Vec3> places;
        for (const auto& mover : movers) places.push_back(mover->position());
        return places;
    }

    ShiftScene world{120.0f};
    platform::Ref<platform::Transform> prop;
};

// The limit itself counts: 1000 shifts, 999.99 does not. With the time stopped, places can be
// compared exactly instead of within a tolerance.
TEST_F(TZ_FixFloatingOriginThreshold, ShiftsAt1000AndNotAt999_99) {
    const auto movers = Movers();
    PlaceCarAt(999.99f);
    const std::vector<Vec3> before = Places(movers);
    const float lastBooster = world.traffic->lastBoosterSpawnZ;
    world.Frames(1);
    EXPECT_EQ(Places(movers), before);
    // The list is still empty, so it is filled by a shift and not at start-up.
    EXPECT_TRUE(world.road->targets.empty());

    PlaceCarAt(1000.0f);
    const std::vector<Vec3> atLimit = Places(movers);
    const float distance = world.player->distance;
    world.Frames(1);
    const std::vector<Vec3> after = Places(movers);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        EXPECT_EQ(after[i], atLimit[i] - kShift) << "mover " << i;
    }
    EXPECT_EQ(world.player->transform().position().z, 0.0f);
    EXPECT_EQ(prop->position(), (Vec3{20.0f, 0.0f, 1200.0f})) << "other objects keep their places";
    // This is a stored z and not a transform, so moving objects does not correct it; it has to be
    // lowered along with them.
    EXPECT_FLOAT_EQ(world.traffic->lastBoosterSpawnZ, lastBooster - 1000.0f);
    // The run counts the 0.01 the test moved the car, not the shift.
    EXPECT_NEAR(world.player->distance - distance, 0.01f / 1000.0f, 1e-6f) << "the run heard of the shift";

    // The target list: container, all roads, the car, the camera, then every live booster.
    const auto& targets = world.road->targets;
    // Road copies and traffic cars are not listed, yet the loop above found them moved exactly
    // once: they are carried by their parents.
    ASSERT_EQ(targets.size(), 4 + world.traffic->_activeBoosters.size());
    EXPECT_EQ(targets[0], world.traffic->container);
    EXPECT_EQ(targets[1], TZ_RoadPooling::Instance()->allRoads);
    EXPECT_EQ(targets[2]->GetComponent<TZ_PlayerHandler>(), world.player.Get());
    EXPECT_EQ(targets[3], &world.scene.camera->gameObject());
    EXPECT_EQ(targets[4], world.traffic->_activeBoosters[0]);
    EXPECT_EQ(world.player->transform().parent(), nullptr) << "parents stay as they were";
    EXPECT_EQ(TZ_RoadPooling::Instance()->roads[0]->transform().parent(), &targets[1]->transform());
}

// One shift per frame takes off 1000 at most, so a car at 2500 needs two frames to come under the
// limit. Each row holds z before and after one frame; the last shows that 500 is left alone.
TEST_F(TZ_FixFloatingOriginThreshold, AFarVehicleIsShiftedOnConsecutiveFrames) {
    const std::vector<std::pair<float, float>> frames{
        {2500.0f, 1500.0f}, {1500.0f, 500.0f}, {500.0f, 500.0f}};
    PlaceCarAt(2500.0f);
    for (const auto& [from, to] : frames) {
        EXPECT_EQ(world.player->transform().position().z, from);
        world.Frames(1);
        EXPECT_EQ(world.player->transform().position().z, to);
    }
}

TEST(TZ_FixFloatingOriginTest, WithoutAPlayerVehicleNothingShiftsAndMissingPartsAreLeftOut) {
    traffic_test::TrafficScene scene;
    auto& shift = platform::GameObject::Create("TZ_FixFloatingOrigin").AddComponent<TZ_FixFloatingOrigin>();
    // The camera is past the limit, but only the player's vehicle is measured, so nothing may
    // move.
    scene.SetCameraZ(1500.0f);
    scene.StepPhysics(2);
    EXPECT_TRUE(shift.targets.empty());
    EXPECT_EQ(scene.camera->transform().position().z, 1500.0f);

    // No road or traffic pool in this scene: the car and the camera still move back.
    platform::GameObject& car = platform::CarModelBuilder::BuildTemplate({});
    platform::CarController* spawned =
        platform::Vehicles::Spawn(car, {0.0f, 5.0f, 1200.0f}, platform::math::Identity(), {.asPlayer = true});
    // A kinematic body does not fall or roll, so the result is exactly 1200 - 1000 = 200.
    spawned->rigidBody()->SetKinematic(true);
    scene.StepPhysics(1);
    EXPECT_EQ(shift.targets.size(), 2u);
    EXPECT_EQ(spawned->transform().position().z, 200.0f);
    EXPECT_EQ(scene.camera->transform().position().z, 500.0f);
}

}  // namespace

}  // namespace game
