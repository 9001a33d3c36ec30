#include "VehicleTestSupport.h"

#include <cstdio>

namespace platform::testing {
namespace {

using DrivingTest = VehicleTest;

// The highway figures with the default car: 0-200 km/h, top speed held, braking from 200 km/h.
TEST_F(DrivingTest, AcceleratesHoldsTopSpeedAndBrakesToAStop) {
    BuildRoad(40);
    CarController& car = SpawnCar();
    Input::PressKey(Key::W);
    const int to200 = StepsUntil([&car] { return car.speed() >= 200.0f; }, 12 * kStepsPerSecond);
    std::printf("0-200 km/h: %.2f s\n", to200 / static_cast<double>(kStepsPerSecond));
    ASSERT_GT(to200, 0);
    EXPECT_LT(to200, 8 * kStepsPerSecond);

    // Reach the top speed, then watch it for four seconds.
    Steps(5 * kStepsPerSecond);
    float lowest = car.speed();
    float highest = lowest;
    for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
        Steps(1);
        lowest = std::min(lowest, car.speed());
        highest = std::max(highest, car.speed());
    }
    std::printf("top speed held: %.1f..%.1f km/h (setting %.0f)\n", lowest, highest, car.maxSpeed);
    EXPECT_GT(lowest, car.maxSpeed * 0.97f);
    EXPECT_LT(highest, car.maxSpeed * 1.005f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.05f);

    Input::ReleaseKey(Key::W);
    Input::PressKey(Key::S);
    ASSERT_GT(StepsUntil([&car] { return car.speed() <= 200.0f; }, 3 * kStepsPerSecond), 0);
    const float brakeZ = car.transform().position().z;
    const int stop = StepsUntil([&car] { return car.forwardSpeed() < 0.5f; }, 10 * kStepsPerSecond);
    const float distance = car.transform().position().z - brakeZ;
    std::printf("200-0 km/h: %.1f m in %.2f s\n", distance, stop / static_cast<double>(kStepsPerSecond));
    EXPECT_GT(stop, 0);
    EXPECT_GT(distance, 80.0f);
    EXPECT_LT(distance, 200.0f);
    Input::ReleaseKey(Key::S);
}

}  // namespace
}  // namespace platform::testing
