/*
 * Drives a simulated car over a test road with the race's vehicle rules installed and checks three
 * of their effects: heading hold, vibration with the exhaust flame, and a lowest speed kept during
 * a race. A test builds the road, spawns a car, sets a speed or holds keys, and advances the
 * simulation in fixed steps before it reads the car or the device. The rules are installed in the
 * fixture's constructor, before a car exists.
 */
#include "platform/device/Device.h"
#include "platform/device/Input.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/VehicleRules.h"

#include "tests/support/VehicleTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

using platform::CarController;
using platform::Input;
using platform::Key;

// Yaw in degrees, zero along +z and positive toward +x: a forward vector of (1, 0, 0) gives
// atan2(1, 0), which is 90.
float Heading(platform::Quat rotation) {
    const platform::Vec3 forward = rotation * platform::math::Forward();
    return std::atan2(forward.x, forward.z) * platform::math::kRadToDeg;
}

// The race's rules as the game installs them, on the vehicle platform's test road and car.
class VehicleRulesTest : public platform::testing::VehicleTest {
  protected:
    VehicleRulesTest() { VehicleRules::Install(); }

    // A race session for the minimum-speed rule: switched off, so it spawns no car of its own.
    void OpenSession() {
        platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>().SetEnabled(false);
    }
};

TEST_F(VehicleRulesTest, HeadingHoldTurnsTowardTheSteeringAndBackToForward) {
    BuildRoad(20);
    CarController& car = SpawnCar();
    car.rigidBody()->SetVelocity({0.0f, 0.0f, 25.0f});
    Steps(10);
    Input::PressKey(Key::D);
    Steps(kStepsPerSecond / 2);
    Input::ReleaseKey(Key::D);
    // Read while the car is still turned. After the release the rule steers it back, and four
    // seconds later the heading is near zero, but the car stays displaced to the right, as the
    // position check shows.
    const float turned = Heading(car.transform().rotation());
    Steps(1);
    std::printf("heading after half a second of right: %.2f deg\n", turned);
    EXPECT_GT(turned, 2.0f);
    EXPECT_LE(turned, car.steerAngle + 0.5f) << "the heading aimed for is the full steering angle";
    Steps(4 * kStepsPerSecond);
    EXPECT_NEAR(Heading(car.transform().rotation()), 0.0f, 0.5f);
    EXPECT_GT(car.transform().position().x, 0.5f);
}

TEST_F(VehicleRulesTest, HeadingHoldLeavesCarsWithoutPlayerInputAlone) {
    BuildRoad(20);
    // Set before the car is spawned; the held key must then not turn it, so the heading stays
    // within 0.05 degrees of zero.
    spec_.withPlayerInput = false;
    CarController& car = SpawnCar();
    car.rigidBody()->SetVelocity({0.0f, 0.0f, 25.0f});
    Input::PressKey(Key::D);
    Steps(kStepsPerSecond);
    Input::ReleaseKey(Key::D);
    EXPECT_NEAR(Heading(car.transform().rotation()), 0.0f, 0.05f);
}

TEST_F(VehicleRulesTest, TheDeviceVibratesInEveryStepOfTheExhaustFlame) {
    platform::Device::SetPlatform(platform::RuntimePlatform::Android);
    BuildRoad(10);
    CarController& car = SpawnCar();
    car.useNitro = true;
    Input::PressKey(Key::W);
    Steps(kStepsPerSecond);
    const std::size_t before = platform::Device::VibrationCount();
    EXPECT_EQ(before, 0u) << "no flame without nitro";
    Input::PressKey(Key::LeftShift);
    Steps(10);
    Input::ReleaseKey(Key::LeftShift);
    Input::ReleaseKey(Key::W);
    // Ten steps of nitro must give at least nine vibrations, which leaves one step for the flame
    // to start.
    EXPECT_GE(platform::Device::VibrationCount(), 9u);
}

struct MinimumSpeedCase {
    const char* what;
    bool session;
    bool controllable;
    bool holdBrake;
};

class MinimumSpeedTest : public VehicleRulesTest, public ::testing::WithParamInterface<MinimumSpeedCase> {};

TEST_P(MinimumSpeedTest, InARaceTheThrottleKeepsTheCarAbove35) {
    const MinimumSpeedCase& c = GetParam();
    BuildRoad(10);
    if (c.session) OpenSession();
    CarController& car = SpawnCar({.asPlayer = true, .controllable = c.controllable, .engineRunning = true});
    if (c.holdBrake) Input::PressKey(Key::S);
    // Three seconds to get up to speed are left out of the measurement. The lowest speed is then
    // sampled after each step of the next two seconds, so a short dip is not missed.
    Steps(3 * kStepsPerSecond);
    float lowest = car.speed();
    for (int step = 0; step < 2 * kStepsPerSecond; ++step) {
        Steps(1);
        lowest = std::min(lowest, car.speed());
    }
    Input::ReleaseKey(Key::S);
    if (!c.session) {
        EXPECT_LT(car.speed(), VehicleRules::kMinimumSpeed) << "no race, no forced throttle";
        return;
    }
    EXPECT_GT(lowest, VehicleRules::kMinimumSpeed - 2.0f);
    // Direction 1 shows that holding the brake did not turn into reversing.
    EXPECT_EQ(car.direction(), 1);
    EXPECT_LT(car.speed(), VehicleRules::kMinimumSpeed + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Control, MinimumSpeedTest,
                         ::testing::Values(MinimumSpeedCase{"in control", true, true, false},
                                           MinimumSpeedCase{"out of control", true, false, false},
                                           MinimumSpeedCase{"braking", true, true, true},
                                           MinimumSpeedCase{"no race", false, false, false}),
                         [](const auto& test) {
                             // Test names may hold letters, digits and underscores but no spaces,
                             // so "in control" becomes in_control.
                             std::string name = test.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace game
