/*
 * Hangs a needle under a dial, lets a spawned car hold a chosen engine speed, and reads back the
 * needle's angle about z after a few frames. One test runs a table of engine speeds against dial
 * ranges. The other takes away what the dial depends on, first the car and then the needle, and
 * checks that the needle rests or that errors are logged.
 */
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "platform/vehicle/Vehicles.h"
#include "race/Speedometer.h"

#include "tests/support/HudTestSupport.h"
#include <gtest/gtest.h>

namespace game {

namespace {

class SpeedometerTest : public hud_testing::HudTest {
  protected:
    SpeedometerTest() {
        platform::GameObject& dial = platform::GameObject::Create("Speedometer");
        platform::GameObject& needleObject = platform::GameObject::Create("Needle");
        needleObject.transform().SetParent(&dial.transform(), false);
        needle = &needleObject.AddComponent<platform::RectTransform>();
        speedometer = &dial.AddComponent<Speedometer>();
        speedometer->needle = *needle;
    }

    // A tagged player car whose engine turns at `rpm`: with both ends of the rev band at the same
    // value the engine holds it whatever the car's speed; 0 is an engine that is off.
    platform::CarController& CarAt(float rpm) {
        // The template is built on the first call and reused, so the table test can spawn a car
        // per row from one model.
        if (model_ == nullptr) {
            platform::CarModelSpec model;
            model.tag = "Player";
            model_ = &platform::CarModelBuilder::BuildTemplate(model);
        }
        platform::CarController* car =
            platform::Vehicles::Spawn(*model_, {0.0f, 0.7f, 0.0f}, platform::math::Identity(), {});
        car->engineRunning = rpm > 0.0f;
        car->minEngineRpm = rpm;
        car->maxEngineRpm = rpm;
        return *car;
    }

    float NeedleAngle() const {
        // Signed: the dial turns between +90 and -90 degrees about z.
        const float z = needle->transform().eulerAngles().z;
        // A z of 270 reads as -90, while 45 stays 45.
        return z > 180.0f ? z - 360.0f : z;
    }

    platform::RectTransform* needle = nullptr;
    Speedometer* speedometer = nullptr;
    platform::GameObject* model_ = nullptr;
};

TEST_F(SpeedometerTest, NeedleAnglesFollowTheEngineRevolutions) {
    struct Case {
        float rpm;
        float minRPM;
        float maxRPM;
        float angle;
    };
    // The angle is 90 less 180 times the share of the range reached, held between the ends. 2000
    // of 8000 is a quarter, so 90 - 45 = 45; 9000 stops at -90, and 500 under a minimum of 1000
    // stays at 90. An empty range (3000 to 3000) expects 90 even for 6000 rpm.
    const Case cases[] = {
        {0.0f, 0.0f, 8000.0f, 90.0f},       {4000.0f, 0.0f, 8000.0f, 0.0f},
        {8000.0f, 0.0f, 8000.0f, -90.0f},   {9000.0f, 0.0f, 8000.0f, -90.0f},
        {2000.0f, 0.0f, 8000.0f, 45.0f},    {500.0f, 1000.0f, 8000.0f, 90.0f},
        {6000.0f, 3000.0f, 3000.0f, 90.0f},
    };
    platform::CarController* previous = nullptr;
    for (const Case& c : cases) {
        if (previous != nullptr) platform::Destroy(previous->gameObject());
        previous = &CarAt(c.rpm);
        speedometer->minRPM = c.minRPM;
        speedometer->maxRPM = c.maxRPM;
        StepFrames(3);
        // Confirms the engine really holds the row's value, so a wrong angle below points to the
        // dial and not to the car.
        ASSERT_FLOAT_EQ(previous->engineRpm(), c.rpm);
        EXPECT_NEAR(NeedleAngle(), c.angle, 1e-3f) << c.rpm << " rpm in " << c.minRPM << ".." << c.maxRPM;
    }
}

TEST_F(SpeedometerTest, WithoutANeedleItLogsEveryFrameAndWithoutACarItHoldsStill) {
    // 33 is neither end of the dial nor its middle, so a needle sent back to rest would be
    // noticed.
    needle->transform().SetEulerAngles({0.0f, 0.0f, 33.0f});
    StepFrames(3);
    EXPECT_NEAR(NeedleAngle(), 33.0f, 1e-3f) << "no tagged car";

    platform::GameObject::Create("Tagged, no car").SetTag("Player");
    StepFrames(3);
    EXPECT_NEAR(NeedleAngle(), 33.0f, 1e-3f) << "a tagged object without a vehicle car";

    speedometer->needle.Reset();
    StepFrames(3);
    // Comparing the whole list also shows that the six earlier frames, with a needle but no car,
    // logged no error.
    EXPECT_EQ(log.Lines(platform::LogLevel::Error),
              std::vector<std::string>(3, "Needle RectTransform is not assigned!"));
}

}  // namespace

}  // namespace game
