/*
 * Checks what a spawned car takes from its spawn options, from its model and from the setup stored
 * for that model, and how the vehicle-wide switches act afterwards. A setup is JSON text in the
 * preferences under "VehicleSetup_" plus the model's name, put there by SaveSetup or directly by a
 * test, and it reaches a car only when that car is spawned. Tests therefore store first and spawn
 * second, and open a LogCapture before the call whose message they look for. Bad setups are
 * expected to cost a warning and the affected values, not the spawn.
 */
#include "platform/core/Log.h"

#include "tests/support/VehicleTestSupport.h"
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace platform::testing {
namespace {

// One set of switches and whether a car spawned with it should drive off.
struct SpawnCase {
    SpawnOptions options;
    bool moves;  // with the throttle held for a second
};

class SpawnTest : public VehicleTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, SpawnsWithTheAskedSwitches) {
    BuildRoad(4);
    const SpawnOptions options = GetParam().options;
    CarController& car = SpawnCar(options, {2.0f, 0.7f, 5.0f});
    EXPECT_EQ(car.controllable, options.controllable);
    EXPECT_EQ(car.engineRunning, options.engineRunning);
    // Compares two truth values, so a car spawned with asPlayer false must also not become the
    // active vehicle.
    EXPECT_EQ(Vehicles::ActivePlayerVehicle() == &car, options.asPlayer);
    EXPECT_EQ(car.modelName(), spec_.name);
    EXPECT_FALSE(car.gameObject().isTemplate());
    EXPECT_FLOAT_EQ(car.transform().position().x, 2.0f);
    Input::PressKey(Key::W);
    Steps(kStepsPerSecond);
    Input::ReleaseKey(Key::W);
    // Works in both directions: a car that should stand still fails if it gets above 10 km/h. The
    // speed is added to the message, since the comparison itself only shows true or false.
    EXPECT_EQ(car.speed() > 10.0f, GetParam().moves) << car.speed();
}

// The car drives only with both controllable and engineRunning set; the last two cases each switch
// off one of them. The second case shows that a car which isn't the player's vehicle still answers
// to the throttle key.
INSTANTIATE_TEST_SUITE_P(
    Options, SpawnTest,
    ::testing::Values(SpawnCase{{.asPlayer = true, .controllable = true, .engineRunning = true}, true},
                      SpawnCase{{.asPlayer = false, .controllable = true, .engineRunning = true}, true},
                      SpawnCase{{.asPlayer = true, .controllable = false, .engineRunning = true}, false},
                      SpawnCase{{.asPlayer = false, .controllable = true, .engineRunning = false}, false}));

using VehiclesTest = VehicleTest;

TEST_F(VehiclesTest, ControlSwitchLetsGoAndTakesBack) {
    BuildRoad(4);
    CarController& car = SpawnCar({.asPlayer = true, .controllable = false, .engineRunning = false});
    // Starting the engine needs no control over the car. With it running, the zero throttle below
    // can only come from the control switch.
    car.StartEngine();
    EXPECT_TRUE(car.engineRunning);
    Input::PressKey(Key::W);
    Steps(10);
    EXPECT_FLOAT_EQ(car.inputs().throttle, 0.0f);
    Vehicles::SetControllable(car, true);
    Steps(kStepsPerSecond);
    // W has been down since before the switch, so a key that is already held counts as soon as
    // control is given back.
    EXPECT_FLOAT_EQ(car.inputs().throttle, 1.0f);
    EXPECT_GT(car.speed(), 10.0f);
    Vehicles::SetControllable(car, false);
    Steps(1);
    // Released only after the step, so the zero throttle was read while the key was still down.
    Input::ReleaseKey(Key::W);
    EXPECT_FLOAT_EQ(car.inputs().throttle, 0.0f);
    // Taking control away leaves the engine turning.
    EXPECT_GT(car.engineRpm(), car.minEngineRpm);
}

TEST_F(VehiclesTest, StoredSetupIsAppliedToTheNextSpawnOfTheModel) {
    CarController& first = SpawnCar();
    first.maxEngineTorque = 570.0f;
    first.brakeTorque = 3100.0f;
    first.steerHelperAngularStrength = 0.3f;
    first.steerHelperLinearStrength = 0.25f;
    first.maxSpeed = 300.0f;
    first.useNitro = true;
    // Has to follow the edits above, as it stores the values the car holds at this moment.
    Vehicles::SaveSetup(first);
    CarController& second = SpawnCar({}, {5.0f, 0.7f, 0.0f});
    EXPECT_FLOAT_EQ(second.maxEngineTorque, 570.0f);
    EXPECT_FLOAT_EQ(second.brakeTorque, 3100.0f);
    EXPECT_FLOAT_EQ(second.steerHelperAngularStrength, 0.3f);
    EXPECT_FLOAT_EQ(second.steerHelperLinearStrength, 0.25f);
    EXPECT_FLOAT_EQ(second.maxSpeed, 300.0f);
    EXPECT_TRUE(second.useNitro);
}

// Stands in for the game's per-car components: the torque is set each time the car is enabled, and the
// model's name is read when the car wakes.
class TorqueWhenEnabled final : public Behaviour {
  public:
    // Keeps the name as it was at wake-up, so the test can tell whether the spawn had set it by
    // then.
    void Awake() override { modelSeen = GetComponent<CarController>()->modelName(); }
    void OnEnable() override { GetComponent<CarController>()->maxEngineTorque = 777.0f; }

    std::string modelSeen;
};

TEST_F(VehiclesTest, WhatTheCarsComponentsSetWhenItIsEnabledWinsOverTheStoredSetup) {
    // Gives the spawn a template that already carries the extra component, so the component is
    // there when the new car wakes and is enabled.
    model_ = &CarModelBuilder::BuildTemplate(spec_);
    model_->AddComponent<TorqueWhenEnabled>();
    Preferences().SetString("VehicleSetup_" + spec_.name, R"({"maxEngineTorque": 570, "brakeTorque": 3100})");
    CarController& car = SpawnCar();
    // 777 and not the stored 570: the component's OnEnable has the last word over the setup. The
    // brake torque, which the component leaves alone, shows that the setup was applied at all.
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 777.0f);
    EXPECT_FLOAT_EQ(car.brakeTorque, 3100.0f) << "the setup's other fields apply";
    EXPECT_EQ(car.GetComponent<TorqueWhenEnabled>()->modelSeen, spec_.name);
}

TEST_F(VehiclesTest, UnreadableSetupKeepsTheModelsValues) {
    Preferences().SetString("VehicleSetup_" + spec_.name, "{broken");
    // Opened before the spawn, because the warning is logged while the setup is read.
    LogCapture log;
    CarController& car = SpawnCar();
    EXPECT_FLOAT_EQ(car.maxEngineTorque, spec_.maxEngineTorque);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not readable"));
}

// One stored field out of its range (or not a number); every other field is good.
struct BadSetupField {
    // The key in the stored JSON. It also has to appear in the warning and it names the test case.
    const char* name;
    // Raw JSON text rather than a number, so that a case can also hold a string or null.
    const char* json;
    float CarController::*field;
};

class StoredSetupFieldTest : public VehicleTest, public ::testing::WithParamInterface<BadSetupField> {};

TEST_P(StoredSetupFieldTest, IsSkippedWithAWarningWhileTheOthersApply) {
    const BadSetupField& bad = GetParam();
    // Spawned while no setup is stored, so it carries the model's own values to compare with.
    const CarController& plain = SpawnCar();
    nlohmann::json setup = nlohmann::json::parse(R"({"maxEngineTorque": 570, "brakeTorque": 3100,
        "steerHelperAngularStrength": 0.3, "steerHelperLinearStrength": 0.25, "maxSpeed": 300,
        "useNitro": true, "steerAngle": 30})");
    // Replaces one good entry and leaves the other six as they are.
    setup[bad.name] = nlohmann::json::parse(bad.json);
    Preferences().SetString("VehicleSetup_" + spec_.name, setup.dump());
    LogCapture log;
    const CarController& car = SpawnCar({}, {5.0f, 0.7f, 0.0f});
    // Compared exactly, since a skipped field should hold the very value the model gave to the
    // plain car.
    EXPECT_EQ(car.*bad.field, plain.*bad.field);
    // One bad field gives exactly one warning, so the check for the field's name below looks at
    // that one.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, bad.name));
    const std::pair<const char*, float CarController::*> fields[] = {
        {"maxEngineTorque", &CarController::maxEngineTorque},
        {"brakeTorque", &CarController::brakeTorque},
        {"steerHelperAngularStrength", &CarController::steerHelperAngularStrength},
        {"steerHelperLinearStrength", &CarController::steerHelperLinearStrength},
        {"maxSpeed", &CarController::maxSpeed},
        {"steerAngle", &CarController::steerAngle}};
    for (const auto& [name, field] : fields) {
        // The bad field is left out by comparing member pointers, as its entry in the setup now
        // holds the bad value.
        if (field != bad.field) {
            EXPECT_FLOAT_EQ(car.*field, setup[name].get<float>()) << name;
        }
    }
    EXPECT_TRUE(car.useNitro);
}

// 1e300 is beyond what a float can hold, while 1e12 would fit and is still refused, so the range
// is checked and not just the conversion. The helper strengths are tried above 1 and below 0, and
// the string and null cases cover values that aren't numbers.
INSTANTIATE_TEST_SUITE_P(Fields, StoredSetupFieldTest,
                         ::testing::Values(BadSetupField{"maxSpeed", "1e300", &CarController::maxSpeed},
                                           BadSetupField{"maxSpeed", "-5", &CarController::maxSpeed},
                                           BadSetupField{"maxSpeed", "\"fast\"", &CarController::maxSpeed},
                                           BadSetupField{"maxEngineTorque", "-1",
                                                         &CarController::maxEngineTorque},
                                           BadSetupField{"brakeTorque", "1e12", &CarController::brakeTorque},
                                           BadSetupField{"steerHelperAngularStrength", "1.5",
                                                         &CarController::steerHelperAngularStrength},
                                           BadSetupField{"steerHelperLinearStrength", "-0.1",
                                                         &CarController::steerHelperLinearStrength},
                                           BadSetupField{"steerAngle", "400", &CarController::steerAngle},
                                           BadSetupField{"steerAngle", "null", &CarController::steerAngle}),
                         [](const ::testing::TestParamInfo<BadSetupField>& test) {
                             // Several cases share a field and test names must be unique, so the
                             // index is added: maxSpeed_0, maxSpeed_1 and maxSpeed_2.
                             return std::string(test.param.name) + "_" + std::to_string(test.index);
                         });

TEST_F(VehiclesTest, ModelWithoutControllerSpawnsNothing) {
    // The setup function adds nothing, so the template has no controller. The spawn then returns
    // null and logs an error.
    GameObject& box = engine_.BuildTemplate("Crate", [](GameObject&) {});
    LogCapture log;
    EXPECT_EQ(Vehicles::Spawn(box, {}, math::Identity(), {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no CarController"));
}

TEST_F(VehiclesTest, MobileControllerTypeAndChangeCamera) {
    Vehicles::SetMobileController(3);
    EXPECT_EQ(Vehicles::mobileController(), MobileControllerType::Joystick);
    LogCapture log;
    // 3 is the joystick and 4 is no known type, so the call leaves the earlier choice in place.
    Vehicles::SetMobileController(4);
    EXPECT_EQ(Vehicles::mobileController(), MobileControllerType::Joystick);
    EXPECT_TRUE(Vehicles::mobileControlsEnabled());

    SpawnCar();
    int changes = 0;
    Vehicles::OnChangeCamera().Subscribe([&changes] { ++changes; });
    Input::PressKey(Key::C);
    // The key stays down for three steps but the camera may change only once, so the press counts
    // and not the holding. The step after the release must not add a change either.
    Steps(3);
    Input::ReleaseKey(Key::C);
    Steps(1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace platform::testing
