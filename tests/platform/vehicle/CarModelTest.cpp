/*
 * Checks that what is drawn of a car agrees with what is simulated. The fixture's tests spawn a
 * car on a road, hold keys through the static Input, advance the simulation in fixed steps and
 * then compare the wheel models and lamp materials with the colliders and the controller. The keys
 * a test presses are released again before it ends. The builder tests need no simulation: they
 * make a body or a wheel from a design and inspect its parts, material slots and bounds.
 */
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarBodyBuilder.h"

#include "tests/support/VehicleTestSupport.h"

#include <cmath>
#include <vector>

namespace platform::testing {
namespace {

class CarModelTest : public VehicleTest {
  protected:
    CarModelTest() {
        spec_.style = CarStyle::Sedan;
        BuildRoad();
    }

    static const Transform& ModelOf(const CarController& car, const char* wheel) {
        const Transform* holder = car.transform().Find(wheel);
        EXPECT_NE(holder, nullptr) << wheel;
        // The object found by name carries the collider, and its first child is the visible model.
        // at() throws if there is no child.
        return *holder->children().at(0);
    }
    // In a name such as "Wheel_FL" index 6 tells front from rear and index 7 left from right.
    static bool Left(const char* wheel) { return wheel[7] == 'L'; }

    // How far the model has rolled about its axle, degrees: its up axis turned toward the car's front.
    static float Rolled(const CarController& car, const char* wheel) {
        const Vec3 up = ModelOf(car, wheel).localRotation() * math::Up();
        // An up axis that points straight up gives 0 and one that points to the front gives 90.
        // The result wraps at 180, so two readings can't simply be subtracted.
        return std::atan2(up.z, up.y) * math::kRadToDeg;
    }
    // The model's axle, as it points to the car's right with the model's half turn on the left undone.
    static Vec3 Axle(const CarController& car, const char* wheel) {
        return ModelOf(car, wheel).localRotation() * (Left(wheel) ? -math::Right() : math::Right());
    }
};

constexpr const char* kWheels[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};

TEST_F(CarModelTest, WheelModelsRollWithTheCarsSpeed) {
    CarController& car = SpawnCar();
    Input::PressKey(Key::W);
    // Waits at most ten simulated seconds for the speed and stops the test if it isn't reached.
    ASSERT_GT(StepsUntil([&car] { return car.speed() > 40.0f; }, 10 * kStepsPerSecond), 0);
    for (const char* wheel : kWheels) {
        // Read anew for each wheel, because the car has moved on by a step since the last one.
        const float before = Rolled(car, wheel);
        Steps(1);
        // DeltaAngle bridges the wrap: from 179 to -179 is a turn of 2 degrees, not -358.
        const float turned = math::DeltaAngle(before, Rolled(car, wheel));
        const WheelCollider& collider =
            *car.transform().Find(wheel)->gameObject().GetComponent<WheelCollider>();
        // One step of rolling without slip: the distance over the tyre's radius.
        const float expected =
            car.forwardSpeed() / 3.6f * static_cast<float>(kStep) / collider.radius() * math::kRadToDeg;
        EXPECT_GT(turned, 0.0f) << wheel << ": the top goes forward";
        EXPECT_NEAR(turned, expected, expected * 0.25f) << wheel;
    }
    Input::ReleaseKey(Key::W);
}

TEST_F(CarModelTest, FrontWheelModelsSteerWithTheirWheelsAndAllHangOnTheirSuspension) {
    CarController& car = SpawnCar();
    Steps(kStepsPerSecond);
    Input::PressKey(Key::D);
    Steps(kStepsPerSecond / 2);
    for (const char* wheel : kWheels) {
        const WheelCollider& collider =
            *car.transform().Find(wheel)->gameObject().GetComponent<WheelCollider>();
        const bool front = wheel[6] == 'F';
        // Both sides are compared, so the front wheels must steer by more than 5 degrees and the
        // rear ones must not.
        EXPECT_EQ(collider.steerAngle() > 5.0f, front) << wheel;
        // Turned to the right, the axle's right end swings back.
        EXPECT_NEAR(Axle(car, wheel).z, -std::sin(collider.steerAngle() * math::kDegToRad), 1e-3f) << wheel;
        // The model hangs below its holder, so its local y is negative and the drop positive, at
        // most the suspension's travel.
        const float drop = -ModelOf(car, wheel).localPosition().y;
        EXPECT_GT(drop, 0.0f) << wheel;
        EXPECT_LT(drop, collider.suspensionDistance() + 1e-3f) << wheel;
    }
    Input::ReleaseKey(Key::D);
}

TEST_F(CarModelTest, TailLampsShineWhileTheCarBrakes) {
    CarController& car = SpawnCar();
    // Reads the material again at each call. Slot 1 of the lamps is the tail pair, and red is
    // enough to tell how brightly it shines.
    const auto tail = [&car] {
        const MeshRenderer* lamps = car.transform().Find("Lamps")->gameObject().GetComponent<MeshRenderer>();
        return lamps->sharedMaterials().at(1)->GetColor("_EmissionColor").r;
    };
    Input::PressKey(Key::W);
    ASSERT_GT(StepsUntil([&car] { return car.speed() > 60.0f; }, 10 * kStepsPerSecond), 0);
    Input::ReleaseKey(Key::W);
    Steps(2);
    // The reference level, taken with neither pedal pressed.
    const float rolling = tail();
    Input::PressKey(Key::S);
    Steps(2);
    EXPECT_TRUE(car.braking());
    const float braking = tail();
    Input::ReleaseKey(Key::S);
    Steps(2);
    EXPECT_GT(braking, rolling + 0.5f);
    // The lamps must return to exactly the same level, not just grow dimmer.
    EXPECT_FLOAT_EQ(tail(), rolling);
    car.SetLowBeam(true);
    Steps(1);
    // The beams give a level between the two, so braking still stands out with the lights on.
    EXPECT_GT(tail(), rolling) << "with the beams on";
    EXPECT_LT(tail(), braking);
}

// Each silhouette: a painted body with trim, glass and both pairs of lamps, its roof above the boot lid
// and the hood, and room for the door's decal.
TEST(CarBodyBuilderTest, EverySilhouetteHasItsPartsInPlace) {
    for (const CarStyle style : {CarStyle::Coupe, CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Sports,
                                 CarStyle::Van, CarStyle::Truck}) {
        CarBodyDesign design;
        design.style = style;
        // The truck gets its own measures: its roof is at 1.85 + 3.2 / 2 = 3.45 and its ground at
        // 0.5 - 0.5 = 0. The other styles keep the design's defaults.
        if (style == CarStyle::Truck) {
            design.size = {2.3f, 3.2f, 8.0f};
            design.center = {0.0f, 1.85f, 0.0f};
            design.wheelRadius = 0.5f;
            design.wheelCenterY = 0.5f;
            design.frontAxle = 2.8f;
            design.rearAxle = -1.6f;
            design.rearAxles = 2;
        }
        const CarBody body = CarBodyBuilder::Make(design);
        const int kind = static_cast<int>(style);
        std::vector<int> slots(2, 0);
        for (const MeshPart& part : body.body->parts())
            ++slots.at(static_cast<std::size_t>(part.materialSlot));
        EXPECT_GT(slots[0], 0) << kind << ": trim";
        EXPECT_GT(slots[1], 3) << kind << ": paint";
        EXPECT_FALSE(body.glass->parts().empty()) << kind;
        int head = 0;
        int tail = 0;
        // The conditional picks the counter itself, so the addition goes to head for slot 0 and to
        // tail otherwise.
        for (const MeshPart& part : body.lamps->parts()) (part.materialSlot == 0 ? head : tail) += 1;
        EXPECT_EQ(head, 2) << kind;
        EXPECT_EQ(tail, 2) << kind;
        const Bounds drawn = body.body->bounds();
        EXPECT_NEAR(drawn.max().y, design.center.y + design.size.y * 0.5f, 1e-4f)
            << kind << ": the roof's height";
        EXPECT_LE(drawn.extents.x, design.size.x * 0.5f) << kind;
        // The roof may be level with the boot lid but has to be strictly above the hood.
        EXPECT_GE(body.roof.y, body.bootLid.y) << kind;
        EXPECT_GT(body.roof.y, body.hood.y) << kind;
        EXPECT_GT(body.doorSize.x, 0.2f) << kind;
        EXPECT_GT(body.doorSize.y, 0.2f) << kind;
        EXPECT_NEAR(body.ground, design.wheelCenterY - design.wheelRadius, 1e-5f) << kind;
    }
}

TEST(CarBodyBuilderTest, AWheelIsItsTyresSizeAndItsRimFacesOut) {
    // Radius 0.34, width 0.24 and five spokes. The axle runs along x, so the radius shows in y and
    // z, and half the width, 0.12, in x.
    const auto wheel = CarBodyBuilder::Wheel(0.34f, 0.24f, 5);
    EXPECT_NEAR(wheel->bounds().extents.y, 0.34f, 1e-5f) << "the radius a wheel change takes over";
    EXPECT_NEAR(wheel->bounds().extents.z, 0.34f, 1e-5f);
    // The rim is on the positive x side, the car's right. That is why the models on the left are
    // given a half turn.
    EXPECT_GT(wheel->bounds().max().x, 0.12f) << "the rim stands out of the tyre's face";
    EXPECT_NEAR(wheel->bounds().min().x, -0.12f, 1e-5f);
    EXPECT_EQ(wheel->parts().size(), 4u + 5u) << "tyre, rim ring, dark, five spokes and the hub";
}

}  // namespace
}  // namespace platform::testing
