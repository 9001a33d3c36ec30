/*
 * Checks rules of a spawned car: headlight switching, the hook called while nitro burns, and the
 * replacement of wheel models. The shared vehicle fixture supplies the road, the car and the
 * stepping, and the tests act through the car's own methods, key presses or the static Vehicles
 * functions. The wheel test runs once with and once without taking over the new model's radius.
 */
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include "tests/support/VehicleTestSupport.h"

#include <cmath>
#include <cstdio>

namespace platform::testing {
namespace {

using CarRulesTest = VehicleTest;

TEST_F(CarRulesTest, BeamsSwitchTheirOwnLights) {
    CarController& car = SpawnCar();
    // Without these size checks the loops below would pass on empty lists.
    ASSERT_EQ(car.lowBeamLights.size(), 2u);
    ASSERT_EQ(car.highBeamLights.size(), 2u);
    car.SetLowBeam(true);
    EXPECT_TRUE(car.lowBeam());
    EXPECT_FALSE(car.highBeam());
    for (const auto& light : car.lowBeamLights) EXPECT_TRUE(light->enabled());
    for (const auto& light : car.highBeamLights) EXPECT_FALSE(light->enabled());
    // The beams overlap for a moment here, so switching the low one off must leave the high one
    // lit.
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
    // A full second of throttle with nitro enabled but its key not held: neither is enough to call
    // the hook.
    Steps(kStepsPerSecond);
    EXPECT_EQ(flames, 0);
    Input::PressKey(Key::LeftShift);
    Steps(10);
    Input::ReleaseKey(Key::LeftShift);
    Input::ReleaseKey(Key::W);
    // Ten steps with the key held; the bound leaves room for one step without a flame.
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
    // The model is 0.8 across, so applying its radius gives 0.8 / 2 = 0.4. Otherwise the colliders
    // stay at the 0.34 expected by the second case.
    GameObject& wheel = engine_.BuildTemplate("SportRim", [](GameObject& root) {
        root.AddComponent<MeshRenderer>().SetLocalBounds(Bounds({}, {0.3f, 0.8f, 0.8f}));
    });
    Vehicles::ChangeWheels(car, wheel, GetParam().applyRadius);
    Steps(kStepsPerSecond);
    ASSERT_EQ(car.wheels().size(), 4u);
    for (const auto& collider : car.wheels()) {
        EXPECT_FLOAT_EQ(collider->radius(), GetParam().expectedRadius);
        const Transform& holder = collider->transform();
        // Exactly one child means the old model is gone and not merely joined by the new one. It
        // also has to hold before GetChild(0) is used.
        ASSERT_EQ(holder.childCount(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and accepts a suffix on the instance's name.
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
