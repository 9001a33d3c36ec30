#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include "VehicleTestSupport.h"

#include <cmath>
#include <cstdio>

namespace platform::testing {
namespace {

float Heading(Quat rotation) {
    const Vec3 forward = rotation * math::Forward();
    return std::atan2(forward.x, forward.z) * math::kRadToDeg;
}

// The race's heading-hold rule, as the game installs it: the player's steering becomes a target
// heading of steer x steering angle, and the car steers by the heading error over 15 degrees.
void InstallHeadingHold() {
    Vehicles::SetInputHook([](CarController& car, CarInputs& inputs, bool takingPlayerInput) {
        if (!takingPlayerInput) return;
        const float target = inputs.steer * car.steerAngle;
        float error = target - Heading(car.transform().rotation());
        error -= std::floor(error / 360.0f) * 360.0f;
        if (error > 180.0f) error -= 360.0f;
        inputs.steer = error / 15.0f * static_cast<float>(car.direction());
    });
}

// The race's minimum-speed rule: below 35 km/h full throttle, no brake, no handbrake.
void InstallMinimumSpeed() {
    Vehicles::SetInputHook([](CarController& car, CarInputs& inputs, bool) {
        if (car.speed() >= 35.0f) return;
        inputs.throttle = 1.0f;
        inputs.brake = 0.0f;
        inputs.handbrake = 0.0f;
    });
}

using CarRulesTest = VehicleTest;

TEST_F(CarRulesTest, HeadingHoldTurnsTowardTheSteeringAndBackToForward) {
    BuildRoad(20);
    InstallHeadingHold();
    CarController& car = SpawnCar();
    car.rigidBody()->SetVelocity({0.0f, 0.0f, 25.0f});
    Steps(10);
    Input::PressKey(Key::D);
    Steps(kStepsPerSecond / 2);
    Input::ReleaseKey(Key::D);
    const float turned = Heading(car.transform().rotation());
    Steps(1);
    std::printf("heading after half a second of right: %.2f deg\n", turned);
    EXPECT_GT(turned, 2.0f);
    Steps(4 * kStepsPerSecond);
    EXPECT_NEAR(Heading(car.transform().rotation()), 0.0f, 0.5f);
    EXPECT_GT(car.transform().position().x, 0.5f);
}

TEST_F(CarRulesTest, HeadingHoldLeavesCarsWithoutPlayerInputAlone) {
    BuildRoad(20);
    InstallHeadingHold();
    spec_.withPlayerInput = false;
    CarController& car = SpawnCar();
    car.rigidBody()->SetVelocity({0.0f, 0.0f, 25.0f});
    Input::PressKey(Key::D);
    Steps(kStepsPerSecond);
    Input::ReleaseKey(Key::D);
    EXPECT_NEAR(Heading(car.transform().rotation()), 0.0f, 0.05f);
}

struct MinimumSpeedCase {
    bool controllable;
    bool holdBrake;
};

class MinimumSpeedTest : public VehicleTest, public ::testing::WithParamInterface<MinimumSpeedCase> {};

TEST_P(MinimumSpeedTest, ForcedThrottleKeepsTheCarAbove35) {
    BuildRoad(10);
    InstallMinimumSpeed();
    CarController& car =
        SpawnCar({.asPlayer = true, .controllable = GetParam().controllable, .engineRunning = true});
    if (GetParam().holdBrake) Input::PressKey(Key::S);
    Steps(3 * kStepsPerSecond);
    float lowest = car.speed();
    for (int step = 0; step < 2 * kStepsPerSecond; ++step) {
        Steps(1);
        lowest = std::min(lowest, car.speed());
    }
    Input::ReleaseKey(Key::S);
    EXPECT_GT(lowest, 33.0f);
    EXPECT_EQ(car.direction(), 1);
    EXPECT_LT(car.speed(), 45.0f);
}

INSTANTIATE_TEST_SUITE_P(Control, MinimumSpeedTest,
                         ::testing::Values(MinimumSpeedCase{true, false}, MinimumSpeedCase{false, false},
                                           MinimumSpeedCase{true, true}));

TEST_F(CarRulesTest, BeamsSwitchTheirOwnLights) {
    CarController& car = SpawnCar();
    ASSERT_EQ(car.lowBeamLights.size(), 2u);
    ASSERT_EQ(car.highBeamLights.size(), 2u);
    car.SetLowBeam(true);
    EXPECT_TRUE(car.lowBeam());
    EXPECT_FALSE(car.highBeam());
    for (const auto& light : car.lowBeamLights) EXPECT_TRUE(light->enabled());
    for (const auto& light : car.highBeamLights) EXPECT_FALSE(light->enabled());
    car.SetHighBeam(true);
    car.SetLowBeam(false);
    for (const auto& light : car.lowBeamLights) EXPECT_FALSE(light->enabled());
    for (const auto& light : car.highBeamLights) EXPECT_TRUE(light->enabled());
}

TEST_F(CarRulesTest, ExhaustFlameHookRunsWhileNitroBurns) {
    BuildRoad(10);
    int flames = 0;
    Vehicles::SetExhaustFlameHook([&flames](CarController&) { ++flames; });
    CarController& car = SpawnCar();
    car.useNitro = true;
    Input::PressKey(Key::W);
    Steps(kStepsPerSecond);
    EXPECT_EQ(flames, 0);
    Input::PressKey(Key::LeftShift);
    Steps(10);
    Input::ReleaseKey(Key::LeftShift);
    Input::ReleaseKey(Key::W);
    EXPECT_GE(flames, 9);
}

struct WheelCase {
    bool applyRadius;
    float expectedRadius;
};

class WheelChangeTest : public VehicleTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelChangeTest, ReplacesEveryWheelModel) {
    BuildRoad(4);
    CarController& car = SpawnCar();
    GameObject& wheel = engine_.BuildTemplate("SportRim", [](GameObject& root) {
        root.AddComponent<MeshRenderer>().SetLocalBounds(Bounds({}, {0.3f, 0.8f, 0.8f}));
    });
    Vehicles::ChangeWheels(car, wheel, GetParam().applyRadius);
    Steps(kStepsPerSecond);
    ASSERT_EQ(car.wheels().size(), 4u);
    for (const auto& collider : car.wheels()) {
        EXPECT_FLOAT_EQ(collider->radius(), GetParam().expectedRadius);
        const Transform& holder = collider->transform();
        ASSERT_EQ(holder.childCount(), 1u);
        EXPECT_EQ(holder.GetChild(0).gameObject().name().rfind("SportRim", 0), 0u);
    }
    // The car stands on its new wheels: the lowest point of a wheel touches the road.
    const WheelCollider& front = *car.wheels().front();
    const auto ground = front.GetGroundHit();
    ASSERT_TRUE(ground.has_value());
    EXPECT_GT(ground->distance, GetParam().expectedRadius);
}

INSTANTIATE_TEST_SUITE_P(Radius, WheelChangeTest,
                         ::testing::Values(WheelCase{true, 0.4f}, WheelCase{false, 0.34f}));

}  // namespace
}  // namespace platform::testing
