/*
 * Drives a simulated car along a built road in fixed steps and checks it against bounds on speed,
 * braking distance, stability, traffic avoidance and the choice of input provider. Each test
 * builds its road and adjusts the shared spec_ before it spawns the car, then steers through held
 * keys or through a provider component on the car. Nothing moves between calls to Steps or
 * StepsUntil, so key changes and component switches take effect in the step that follows. The
 * tests take a positive result of StepsUntil as the number of steps needed.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/AutopilotInput.h"
#include "platform/vehicle/CarInputProvider.h"

#include "tests/support/VehicleTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace platform::testing {
namespace {

using DrivingTest = VehicleTest;

// The highway figures with the default car: 0-200 km/h, top speed held, braking from 200 km/h.
TEST_F(DrivingTest, AcceleratesHoldsTopSpeedAndBrakesToAStop) {
    BuildRoad(40);
    CarController& car = SpawnCar();
    Input::PressKey(Key::W);
    // The search runs for up to 12 s although the limit is 8 s, so a car that needs 9 s still gets
    // its time printed before the expectation fails.
    const int to200 = StepsUntil([&car] { return car.speed() >= 200.0f; }, 12 * kStepsPerSecond);
    std::printf("0-200 km/h: %.2f s\n", to200 / static_cast<double>(kStepsPerSecond));
    ASSERT_GT(to200, 0);
    EXPECT_LT(to200, 8 * kStepsPerSecond);

    // Reach the top speed, then watch it for four seconds.
    Steps(5 * kStepsPerSecond);
    // Both extremes start from a measured speed, so no made-up start value can end up in the
    // result.
    float lowest = car.speed();
    float highest = lowest;
    for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
        Steps(1);
        lowest = std::min(lowest, car.speed());
        highest = std::max(highest, car.speed());
    }
    std::printf("top speed held: %.1f..%.1f km/h (setting %.0f)\n", lowest, highest, car.maxSpeed);
    // The band is tighter above than below: with a maxSpeed of 300 the speed has to stay between
    // 291 and 301.5.
    EXPECT_GT(lowest, car.maxSpeed * 0.97f);
    EXPECT_LT(highest, car.maxSpeed * 1.005f);
    // No steering key was pressed, so a sideways drift of more than 5 cm means that the car pulls
    // to one side.
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.05f);

    Input::ReleaseKey(Key::W);
    Input::PressKey(Key::S);
    // Braking begins above 200 km/h and the measurement starts at the crossing, so the metres
    // spent slowing down from top speed don't count.
    ASSERT_GT(StepsUntil([&car] { return car.speed() <= 200.0f; }, 3 * kStepsPerSecond), 0);
    const float brakeZ = car.transform().position().z;
    const int stop = StepsUntil([&car] { return car.forwardSpeed() < 0.5f; }, 10 * kStepsPerSecond);
    const float distance = car.transform().position().z - brakeZ;
    std::printf("200-0 km/h: %.1f m in %.2f s\n", distance, stop / static_cast<double>(kStepsPerSecond));
    EXPECT_GT(stop, 0);
    // Too short a stop fails as well. 200 km/h is 55.6 m/s, so by v²/2d a stop in 80 m means about
    // 19 m/s² on average and one in 200 m about 7.7 m/s².
    EXPECT_GT(distance, 80.0f);
    EXPECT_LT(distance, 200.0f);
    Input::ReleaseKey(Key::S);
}

// At 300 km/h on a flat road the car keeps all four wheels down, also through quick lane changes.
TEST_F(DrivingTest, StaysOnItsWheelsAt300WithLaneChanges) {
    BuildRoad(60);
    // Raised before the spawn and kept above 300, so that the speed limit doesn't hold the car
    // below the speed under test.
    spec_.maxSpeed = 320.0f;
    CarController& car = SpawnCar();
    Input::PressKey(Key::W);
    ASSERT_GT(StepsUntil([&car] { return car.speed() >= 300.0f; }, 20 * kStepsPerSecond), 0);
    // 1 is the up.y of an upright car. The limit of 0.97 below is a tilt of about 14 degrees.
    float lowestUp = 1.0f;
    int airborneSteps = 0;
    float straightX = 0.0f;
    float widest = 0.0f;
    // Samples after every single step, so a wheel that lifts for just one step is still counted.
    const auto watch = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            Steps(1);
            lowestUp = std::min(lowestUp, car.transform().up().y);
            widest = std::max(widest, std::abs(car.transform().position().x - straightX));
            airborneSteps += car.groundedWheelCount() < 4 ? 1 : 0;
        }
    };
    watch(kStepsPerSecond);
    // Measures the lane changes from where the car is now. The second before this was measured
    // from x = 0, and widest keeps what it found there.
    straightX = car.transform().position().x;
    // Each key is held for half a second, followed by a quarter second without steering. D then A
    // turns the car out and straightens it, and A then D does the same towards the other side.
    for (const Key key : {Key::D, Key::A, Key::A, Key::D}) {
        Input::PressKey(key);
        watch(kStepsPerSecond / 2);
        Input::ReleaseKey(key);
        watch(kStepsPerSecond / 4);
    }
    Input::ReleaseKey(Key::W);
    std::printf("300 km/h: lowest up %.4f, steps off a wheel %d, widest lane change %.2f m, speed %.0f\n",
                lowestUp, airborneSteps, widest, car.speed());
    // Proves that the car really swerved; without this a car that ignored the keys would pass the
    // wheel and tilt checks.
    EXPECT_GT(widest, 1.0f);
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_EQ(airborneSteps, 0);
    EXPECT_GT(car.speed(), 280.0f);
}

// Static cars stand in four lanes; the autopilot passes them all at speed without touching one.
TEST_F(DrivingTest, AutopilotDrivesThroughTrafficOnItsOwn) {
    BuildRoad(50);
    // The car reads its first enabled provider, so player input ahead of the autopilot would be
    // read in its place.
    spec_.withPlayerInput = false;
    const std::vector<float> lanes{-4.5f, -1.5f, 1.5f, 4.5f};
    int obstacles = 0;
    // Makes 15 rows, from z = 150 to z = 2110. The two lane formulas never give the same lane:
    // rows 0 and 1 block lanes 0 and 1, rows 2 and 3 block lanes 2 and 3, and then it repeats. The
    // free side thus changes every two rows.
    for (float z = 150.0f; z < 2200.0f; z += 140.0f, ++obstacles) {
        // Two of four lanes blocked, in a pattern that forces changes both ways.
        for (const int lane : {obstacles % 4, (obstacles * 3 + 1) % 4}) {
            GameObject& traffic = GameObject::Create("Traffic");
            traffic.transform().SetPosition({lanes[static_cast<std::size_t>(lane)], 0.75f, z});
            traffic.AddComponent<BoxCollider>().SetSize({1.8f, 1.5f, 4.4f});
        }
    }
    CarController& car =
        SpawnCar({.asPlayer = true, .controllable = true, .engineRunning = true}, {1.5f, 0.7f, 0.0f});
    AutopilotInput& autopilot = car.gameObject().AddComponent<AutopilotInput>();
    autopilot.lanes = lanes;
    autopilot.targetSpeed = 150.0f;
    struct Probe final : Component {
        int* hits = nullptr;
        void OnCollisionEnter(const Collision& collision) override {
            if (collision.gameObject && collision.gameObject->name() == "Traffic") ++*hits;
        }
    };
    // The probe writes through a pointer to this local, which is set before the first step.
    int hits = 0;
    car.gameObject().AddComponent<Probe>().hits = &hits;
    float slowest = 1000.0f;
    int steps = 0;
    // The goal lies 140 m past the last row. Giving up after 90 s also demands an average of at
    // least 25 m/s, which is 90 km/h.
    while (car.transform().position().z < 2250.0f && steps < 90 * kStepsPerSecond) {
        Steps(1);
        ++steps;
        // Leaves out the first 8 s, as the standing start would otherwise be the slowest speed.
        if (steps > 8 * kStepsPerSecond) slowest = std::min(slowest, car.speed());
    }
    std::printf("autopilot: %d obstacle rows in %.1f s, slowest %.0f km/h, hits %d\n", obstacles,
                steps / static_cast<double>(kStepsPerSecond), slowest, hits);
    EXPECT_GT(car.transform().position().z, 2250.0f);
    EXPECT_EQ(hits, 0);
    // The outer lanes are centred at 4.5, so this allows 1.5 m beyond them.
    EXPECT_LT(std::abs(car.transform().position().x), 6.0f);
    EXPECT_GT(car.transform().up().y, 0.97f);
}

// An input provider that holds the pedals as set.
class HeldPedals final : public CarInputProvider {
  public:
    // Ignores the car and the step time, and leaves all inputs but the throttle at their defaults.
    CarInputs ReadInputs(const CarController&, float) override {
        CarInputs inputs;
        inputs.throttle = throttle;
        return inputs;
    }
    bool IsPlayerInput() const override { return false; }
    float throttle = 0.0f;
};

// The car reads its first enabled provider, and the step after providers are switched, added or
// destroyed it reads the one that is first then.
TEST_F(DrivingTest, EachInputStepReadsTheFirstEnabledProviderOfTheCar) {
    BuildRoad(10);
    spec_.withPlayerInput = false;
    CarController& car = SpawnCar();
    HeldPedals& first = car.gameObject().AddComponent<HeldPedals>();
    first.throttle = 0.25f;
    HeldPedals* second = &car.gameObject().AddComponent<HeldPedals>();
    second->throttle = 0.75f;
    struct Case {
        const char* what;
        std::function<void()> act;
        float throttle;
    };
    // The rows run in order on the same car and each builds on the state the last one left, so
    // they can't be reordered. A destroyed provider is still read in the next step, because it
    // goes only at the end of that frame; the empty action after it then sees the third provider's
    // 0.5. Enabling the first one again gives it back its old place ahead of the third.
    const std::vector<Case> cases = {
        {"the first one", [] {}, 0.25f},
        {"the first one disabled", [&] { first.SetEnabled(false); }, 0.75f},
        {"a third one added behind", [&] { car.gameObject().AddComponent<HeldPedals>().throttle = 0.5f; },
         0.75f},
        {"the second one destroyed", [&] { Destroy(*second); }, 0.75f},
        {"gone at the end of the frame", [] {}, 0.5f},
        {"the first one enabled again", [&] { first.SetEnabled(true); }, 0.25f},
    };
    for (const Case& c : cases) {
        c.act();
        // Exactly one step per row: a second one would hide that the destroyed provider is read
        // once more.
        Steps(1);
        EXPECT_FLOAT_EQ(car.inputs().throttle, c.throttle) << c.what;
    }
}

}  // namespace
}  // namespace platform::testing
