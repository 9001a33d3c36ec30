/*
 * Checks how a displayed car gets its wheels and how stored upgrade choices reach it. Models are
 * built in code and placed as clones, so the preference keys start with "Car(Clone)". Placing or
 * redisplaying a car enables its components: the wheel manager then waits for a physics step,
 * draws a wheel from the catalogue, stores its index and fits it, while the applier reads the
 * stored choices and hands them to the managers it finds.
 */
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "garage/TZ_Wheels.h"
#include "platform/physics/WheelCollider.h"

#include "GarageTestSupport.h"

#include <algorithm>
#include <set>

namespace game {
namespace garage_testing {
namespace {

class WheelManagerTest : public GarageTest {
  protected:
    using GarageTest::GarageTest;

    // Places a car with the applier on its root and the wheel manager on a child, and returns the
    // controller that owns the wheels. The random wheel is still pending at that point, because no
    // frame has been stepped.
    platform::CarController& PlaceCar() {
        platform::GameObject& model = CarModel("Car", [](platform::GameObject& root) {
            root.AddComponent<TZ_ModApplier>();
            Child(root, "Wheels").AddComponent<TZ_VehicleUpgrade_WheelManager>();
        });
        return *Place(model).GetComponent<platform::CarController>();
    }

    // A set holds equal radii once, so a single element proves that all wheels were changed; a
    // wheel left behind would add a second.
    static std::set<float> Radii(const platform::CarController& car) {
        std::set<float> radii;
        for (const auto& wheel : car.wheels()) radii.insert(wheel->radius());
        return radii;
    }

    static std::string WheelModel(const platform::CarController& car) {
        return car.wheels().front()->transform().GetChild(0).gameObject().name();
    }
};

TEST_F(WheelManagerTest, EveryEnableFitsADrawnCatalogueWheelOnePhysicsStepLater) {
    platform::CarController& car = PlaceCar();
    EXPECT_EQ(Radii(car), std::set<float>{0.34f}) << "not before the physics step";
    EXPECT_FALSE(store().HasKey("Car(Clone)SelectedWheel"));
    Step();  // 1/64 s: no physics step of 0.02 s yet
    EXPECT_FALSE(store().HasKey("Car(Clone)SelectedWheel"));
    // Two frames make 2/64 = 0.03125 s, which passes the 0.02 s of one physics step; one frame is
    // only 0.0156 s.
    Step();  // the first physics step
    const int drawn = store().GetInt("Car(Clone)SelectedWheel", -1);
    ASSERT_TRUE(drawn == 0 || drawn == 1);
    const float radius = drawn == 0 ? kSmallWheelRadius : kLargeWheelRadius;
    EXPECT_EQ(Radii(car), std::set<float>{radius}) << "the model's radius is taken over";
    // rfind with position 0 tests for a prefix, so whatever follows the model's name in the fitted
    // copy does not matter.
    EXPECT_EQ(WheelModel(car).rfind(drawn == 0 ? "TestWheelSmall" : "TestWheelLarge", 0), 0u);

    std::set<int> seen{drawn};
    // The two steps in each round are enough for one physics step and so for one draw. If both
    // wheels were equally likely, twenty repeats of the first one would happen about once in 2^20
    // runs.
    for (int display = 0; display < 20; ++display) {
        Redisplay(car.gameObject());
        Step(2);
        seen.insert(store().GetInt("Car(Clone)SelectedWheel", -1));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1})) << "each display draws again";
}

TEST_F(WheelManagerTest, AnIndexOutsideTheCatalogueIsStoredLoggedAndFitsNothing) {
    platform::CarController& car = PlaceCar();
    auto& wheels = *car.gameObject().GetComponentInChildren<TZ_VehicleUpgrade_WheelManager>();
    // A direct call fits the wheel at once, without a physics step. As the test steps no frame,
    // the pending random draw cannot overwrite the result.
    wheels.UpdateWheel(1);
    EXPECT_EQ(Radii(car), std::set<float>{kLargeWheelRadius});
    // 2 is the first index past the two catalogue entries and -1 lies just below the range. The
    // index is stored even though it is rejected, and the large wheel stays fitted.
    for (const int index : {2, -1}) {
        log.Clear();
        wheels.UpdateWheel(index);
        EXPECT_EQ(store().GetInt("Car(Clone)SelectedWheel"), index);
        EXPECT_TRUE(
            log.Contains(platform::LogLevel::Warning, "Wheel index out of range. Cannot update wheel."));
        EXPECT_EQ(Radii(car), std::set<float>{kLargeWheelRadius});
    }
}

TEST_F(WheelManagerTest, TheCatalogueReadsItsModelsAndPrices) {
    const TZ_Wheels* catalogue = TZ_Wheels::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->wheels.size(), 2u);
    EXPECT_EQ(catalogue->wheels[1].wheel->name(), "TestWheelLarge");
    EXPECT_FALSE(catalogue->wheels[1].unlocked);
    EXPECT_EQ(catalogue->wheels[1].price, 500);
}

class WheelManagerWithoutCatalogueTest : public WheelManagerTest {
  protected:
    WheelManagerWithoutCatalogueTest() : WheelManagerTest(false) {}
};

TEST_F(WheelManagerWithoutCatalogueTest, TheRandomPickDoesNothing) {
    platform::CarController& car = PlaceCar();
    // Three frames are 0.047 s, long enough for the draw to have happened if there were a
    // catalogue.
    Step(3);
    EXPECT_FALSE(store().HasKey("Car(Clone)SelectedWheel"));
    EXPECT_EQ(Radii(car), std::set<float>{0.34f});
}

class ModApplierTest : public GarageTest {};

TEST_F(ModApplierTest, AManagerOnAnInactiveChildIsNotFound) {
    platform::GameObject& model = CarModel("Car", [](platform::GameObject& root) {
        root.AddComponent<TZ_ModApplier>();
        platform::GameObject& spoilers = Child(root, "Spoilers");
        spoilers.AddComponent<TZ_VehicleUpgrade_SpoilerManager>();
        Child(spoilers, "Spoiler_0").AddComponent<TZ_VehicleUpgrade_Spoiler>();
        // Switched off last, so the whole branch is part of the model but inactive when the car is
        // placed.
        spoilers.SetActive(false);
    });
    store().SetInt("Car(Clone)SelectedSpoiler", 0);
    platform::GameObject& car = Place(model);
    TZ_ModApplier& applier = *car.GetComponent<TZ_ModApplier>();
    EXPECT_EQ(applier.spoilerManager(), nullptr);
    EXPECT_EQ(applier.upgradeManager(), nullptr);
    EXPECT_EQ(applier.carController(), car.GetComponent<platform::CarController>());
    // activeSelf is the object's own flag, which an inactive parent does not change. The stored
    // choice of 0 would have acted on this spoiler had the manager been found.
    EXPECT_TRUE(On<TZ_VehicleUpgrade_Spoiler>(car, "Spoiler_0").gameObject().activeSelf())
        << "skipped, so neither hidden nor shown";

    On<TZ_VehicleUpgrade_SpoilerManager>(car, "Spoilers").gameObject().SetActive(true);
    EXPECT_NE(applier.spoilerManager(), nullptr) << "an empty result is searched for again";
}

TEST_F(ModApplierTest, TheStoredChoicesAreAppliedAtEveryEnable) {
    platform::GameObject& model = CarModel("Car", [](platform::GameObject& root) {
        root.AddComponent<TZ_ModApplier>();
        platform::GameObject& upgrades = Child(root, "Upgrades");
        upgrades.AddComponent<TZ_VehicleUpgrade_UpgradeManager>();
        Child(upgrades, "Engine").AddComponent<TZ_VehicleUpgrade_Engine>();
    });
    platform::GameObject& car = Place(model);
    platform::CarController& controller = *car.GetComponent<platform::CarController>();
    EXPECT_FLOAT_EQ(controller.maxEngineTorque, 300.0f);
    // The levels go down, so a torque that built on the previous one would show: 300 + 90 * 5 =
    // 750, then 390, then back to 300.
    for (const int level : {5, 1, 0}) {
        store().SetInt("Car(Clone)EngineLevel", level);
        Redisplay(car);
        EXPECT_FLOAT_EQ(controller.maxEngineTorque, 300.0f + 90.0f * static_cast<float>(level)) << level;
    }
}

}  // namespace
}  // namespace garage_testing
}  // namespace game
