/*
 * Checks how upgrade levels stored under the car's name become engine, brake, handling, speed and
 * nitro values on its controller. PlaceWithLevels writes the levels first and then places a copy,
 * because the upgrades read them when the car is enabled. The manager's Upgrade calls change the
 * car and the store at once, while its own level fields follow in the next Step. A value is stock
 * + (maximum - stock) x level / 5, so level 0 leaves the car as built.
 */
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Brake.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_Handling.h"
#include "garage/TZ_VehicleUpgrade_NOS.h"
#include "garage/TZ_VehicleUpgrade_Speed.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"

#include "GarageTestSupport.h"

namespace game {
namespace garage_testing {
namespace {

// A car with the upgrade manager and its five upgrades on children below it. Stock values: engine
// 300, brake 2000, handling 0.1, speed 220; maxima 750, 4000, 0.4, 280 (the code defaults).
class PerformanceUpgradeTest : public GarageTest {
  protected:
    // The two variants carry different names, since the name becomes the key prefix of their
    // copies and nitro stored for one must not show on the other.
    platform::GameObject& Model(bool withNitro = true) {
        return CarModel(withNitro ? "Car" : "NoNitroCar", [withNitro](platform::GameObject& root) {
            root.AddComponent<TZ_ModApplier>();
            platform::GameObject& upgrades = Child(root, "Upgrades");
            upgrades.AddComponent<TZ_VehicleUpgrade_UpgradeManager>();
            Child(upgrades, "Engine").AddComponent<TZ_VehicleUpgrade_Engine>();
            Child(upgrades, "Brake").AddComponent<TZ_VehicleUpgrade_Brake>();
            Child(upgrades, "Handling").AddComponent<TZ_VehicleUpgrade_Handling>();
            if (withNitro) Child(upgrades, "NOS").AddComponent<TZ_VehicleUpgrade_NOS>();
            Child(upgrades, "Speed").AddComponent<TZ_VehicleUpgrade_Speed>();
        });
    }

    // Stores the four levels for the car "Car(Clone)" and places it.
    platform::CarController& PlaceWithLevels(int engineLevel, int brakeLevel, int handlingLevel,
                                             int speedLevel) {
        store().SetInt("Car(Clone)EngineLevel", engineLevel);
        store().SetInt("Car(Clone)BrakeLevel", brakeLevel);
        store().SetInt("Car(Clone)HandlingLevel", handlingLevel);
        store().SetInt("Car(Clone)SpeedLevel", speedLevel);
        // The template is built once per test and copied for each call, so every car starts from
        // untouched stock values.
        if (model_ == nullptr) model_ = &Model();
        return *Place(*model_).GetComponent<platform::CarController>();
    }

    static TZ_VehicleUpgrade_UpgradeManager& Manager(const platform::CarController& car) {
        return *car.gameObject().GetComponentInChildren<TZ_VehicleUpgrade_UpgradeManager>();
    }

  private:
    platform::GameObject* model_ = nullptr;
};

TEST_F(PerformanceUpgradeTest, EachLevelInterpolatesFromStockToMaximum) {
    struct Case {
        int level;
        float engine, brake, handling, speed;
    };
    const Case cases[] = {
        {0, 300.0f, 2000.0f, 0.1f, 220.0f},
        {3, 570.0f, 3200.0f, 0.28f, 256.0f},  // 300 + 450 x 0.6 = 570
        {5, 750.0f, 4000.0f, 0.4f, 280.0f},
        {-2, 300.0f, 2000.0f, 0.1f, 220.0f},  // a negative stored level reads as 0
    };
    // At level 3 the brake gives 2000 + 2000 x 0.6 = 3200, handling 0.1 + 0.3 x 0.6 = 0.28 and
    // speed 220 + 60 x 0.6 = 256.
    for (const Case& c : cases) {
        platform::CarController& car = PlaceWithLevels(c.level, c.level, c.level, c.level);
        EXPECT_FLOAT_EQ(car.maxEngineTorque, c.engine) << c.level;
        EXPECT_FLOAT_EQ(car.brakeTorque, c.brake) << c.level;
        EXPECT_FLOAT_EQ(car.steerHelperAngularStrength, c.handling) << c.level;
        EXPECT_FLOAT_EQ(car.steerHelperLinearStrength, c.handling) << "both helpers move together";
        EXPECT_FLOAT_EQ(car.maxSpeed, c.speed) << c.level;
        platform::Destroy(car.gameObject());
        Step();
    }
}

TEST_F(PerformanceUpgradeTest, StoredLevelsOutsideTheRangeAreNotTakenOver) {
    platform::CarController& car = PlaceWithLevels(7, 6, -1, -40);
    // Without this frame the manager's fields would still hold their starting values, and the
    // checks below would prove nothing about the stored levels.
    Step();
    const TZ_VehicleUpgrade_UpgradeManager& manager = Manager(car);
    EXPECT_EQ(manager.engineLevel, 0) << "7 keeps the previous level";
    EXPECT_EQ(manager.brakeLevel, 0);
    EXPECT_EQ(manager.handlingLevel, 0) << "below 0 reads as 0, so the shop sells the first step";
    EXPECT_EQ(manager.speedLevel, 0);
    EXPECT_FLOAT_EQ(car.maxSpeed, 220.0f);
    EXPECT_EQ(store().GetInt("Car(Clone)EngineLevel"), 7) << "nothing stored is rewritten at load";
}

TEST_F(PerformanceUpgradeTest, UpgradesRaiseOneLevelUpToFiveApplyAndStore) {
    platform::CarController& car = PlaceWithLevels(0, 0, 0, 4);
    TZ_VehicleUpgrade_UpgradeManager& manager = Manager(car);
    manager.UpgradeEngine();
    // One step of five adds a fifth of the range: 300 + 450 x 0.2 = 390.
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 390.0f);
    EXPECT_EQ(store().GetInt("Car(Clone)EngineLevel"), 1);
    EXPECT_EQ(manager.engineLevel, 0) << "the mirror lags one frame";
    Step();
    EXPECT_EQ(manager.engineLevel, 1);

    manager.UpgradeSpeed();
    EXPECT_FLOAT_EQ(car.maxSpeed, 280.0f);
    // The key is removed and the car's value spoiled so that the repeated call at the top level
    // can be seen to apply and store again.
    store().DeleteKey("Car(Clone)SpeedLevel");
    car.maxSpeed = 100.0f;
    manager.UpgradeSpeed();  // from 5: stays 5, applied and stored again
    EXPECT_FLOAT_EQ(car.maxSpeed, 280.0f);
    EXPECT_EQ(store().GetInt("Car(Clone)SpeedLevel", -1), 5);
    Step();
    EXPECT_EQ(manager.speedLevel, 5);

    manager.UpgradeBrake();
    manager.UpgradeHandling();
    EXPECT_FLOAT_EQ(car.brakeTorque, 2400.0f);
    EXPECT_FLOAT_EQ(car.steerHelperLinearStrength, 0.16f);
}

TEST_F(PerformanceUpgradeTest, TheStockValueIsCapturedOnceForTheCarsLife) {
    platform::CarController& car = PlaceWithLevels(5, 0, 0, 0);
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 750.0f);
    store().SetInt("Car(Clone)EngineLevel", 0);
    // The enable reads the level again. Capturing the stock value anew here would take 750 as both
    // stock and maximum, and no level could bring 300 back.
    Redisplay(car.gameObject());
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 300.0f) << "level 0 goes back to the first stock value, not 750";
}

TEST_F(PerformanceUpgradeTest, TheMaximumNeverStaysBelowTheCarsValue) {
    platform::CarController& car = PlaceWithLevels(0, 0, 0, 0);
    auto* speed = car.gameObject().GetComponentInChildren<TZ_VehicleUpgrade_Speed>();
    // With a maximum of 200, level 1 would give 220 - 20 x 0.2 = 216, an upgrade that slows the
    // car. The frame lifts the maximum to the car's 220, which leaves no range to add.
    speed->maxSpeed = 200.0f;  // below the stock 220
    Step();
    EXPECT_FLOAT_EQ(speed->maxSpeed, 220.0f);
    Manager(car).UpgradeSpeed();
    EXPECT_FLOAT_EQ(car.maxSpeed, 220.0f) << "the upgrade then changes nothing";
}

TEST_F(PerformanceUpgradeTest, NitroIsOwnedOnceStoredWhateverTheValue) {
    platform::CarController& car = PlaceWithLevels(0, 0, 0, 0);
    TZ_VehicleUpgrade_UpgradeManager& manager = Manager(car);
    EXPECT_FALSE(car.useNitro);
    manager.UpgradeNOS();
    EXPECT_TRUE(car.useNitro);
    EXPECT_EQ(store().GetInt("Car(Clone)NOS"), 1);
    Step();
    EXPECT_TRUE(manager.nosState);

    // Both the stored value and the flag on the car are reset, so that nothing but the existing
    // key can switch nitro on again at enable.
    store().SetInt("Car(Clone)NOS", 0);
    car.useNitro = false;
    Redisplay(car.gameObject());
    EXPECT_TRUE(car.useNitro) << "only the key's presence counts";
}

TEST_F(PerformanceUpgradeTest, ACarWithoutNitroIgnoresTheNitroUpgrade) {
    platform::GameObject& placed = Place(Model(false));
    TZ_VehicleUpgrade_UpgradeManager& manager = Manager(*placed.GetComponent<platform::CarController>());
    // Without a nitro part the call neither stores a key nor sets the state, so nitro does not
    // count as owned on a car that lacks it.
    manager.UpgradeNOS();
    Step();
    EXPECT_FALSE(manager.nosState);
    EXPECT_FALSE(store().HasKey("NoNitroCar(Clone)NOS"));
}

}  // namespace
}  // namespace garage_testing
}  // namespace game
