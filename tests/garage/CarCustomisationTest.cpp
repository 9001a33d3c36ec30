/*
 * Checks that a car's upgrades, paint, parts and decal survive being stored, both in the garage
 * and in the race. Start opens an engine on the test's preference file, Display puts a car model
 * into it, and LookOf reduces the car to a plain value that can be compared after that engine is
 * gone. Calling Start again plays the part of a restart: what the second engine knows of the first
 * comes from the file. Tests that need a race load its scene and take the player's car from
 * TZ_GamePlayHandler.
 */
#include "game/TZ_VexaroProperties.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_PaintManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScenario.h"
#include "scenes/RaceScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace game {
namespace garage_testing {
namespace {

// 1/64 is exact in binary, so frame times add up without rounding and 64 frames make exactly one
// second.
constexpr double kFrame = 1.0 / 64.0;

// What the player sees of a car's customisation.
struct Look {
    float engineTorque = 0.0f;
    float topSpeed = 0.0f;
    bool nitro = false;
    int engineLevel = 0;
    int speedLevel = 0;
    platform::Color paint;
    std::vector<bool> spoilers, neons, sirens;
    std::string leftDecal;

    // Compares member by member, floats included, without a tolerance: a reloaded car must reach
    // the very same numbers, not merely close ones.
    friend bool operator==(const Look&, const Look&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Look& look) {
        return out << "torque " << look.engineTorque << ", top " << look.topSpeed << ", nitro " << look.nitro
                   << ", levels " << look.engineLevel << "/" << look.speedLevel << ", paint " << look.paint.r
                   << " " << look.paint.g << " " << look.paint.b << ", decal " << look.leftDecal;
    }
};

// One entry per part, in the manager's own order, so index 2 here is the part that Upgrade(2)
// selects. The manager is passed as a pointer to the applier's getter, which lets one function
// serve spoilers, neons and sirens.
template <typename Manager>
std::vector<bool> Shown(TZ_ModApplier& applier, Manager* (TZ_ModApplier::*get)()) {
    std::vector<bool> shown;
    for (const auto& part : (applier.*get)()->parts()) shown.push_back(part->gameObject().activeSelf());
    return shown;
}

Look LookOf(platform::GameObject& car) {
    TZ_ModApplier& applier = *car.GetComponent<TZ_ModApplier>();
    const platform::CarController& controller = *applier.carController();
    Look look;
    look.engineTorque = controller.maxEngineTorque;
    look.topSpeed = controller.maxSpeed;
    look.nitro = controller.useNitro;
    look.engineLevel = applier.upgradeManager()->engineLevel;
    look.speedLevel = applier.upgradeManager()->speedLevel;
    // The true includes renderers on inactive objects, so a hidden body or decal is still read.
    for (platform::MeshRenderer* renderer : car.GetComponentsInChildren<platform::MeshRenderer>(true)) {
        const std::string& name = renderer->gameObject().name();
        // The paint is read from the body's second material slot; at(1) throws if the body has
        // fewer than two.
        if (name == "Body") look.paint = renderer->sharedMaterials().at(1)->color();
        if (name == "Decal_Left") look.leftDecal = renderer->sharedMaterial()->name();
    }
    look.spoilers = Shown(applier, &TZ_ModApplier::spoilerManager);
    look.neons = Shown(applier, &TZ_ModApplier::neonManager);
    look.sirens = Shown(applier, &TZ_ModApplier::sirenManager);
    return look;
}

// The shipped car models and assets on a store file in a temporary data folder, one engine at a time,
// so that a second engine is the game started again.
class CarCustomisationTest : public ::testing::Test {
  protected:
    // The process id keeps test runs that go on at the same time out of each other's folder.
    CarCustomisationTest()
        : folder_(std::filesystem::temp_directory_path() / ("garage_data_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~CarCustomisationTest() override {
        // The engine goes first, since its store works on a file in the folder that is deleted
        // next.
        engine_.reset();
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    platform::Engine& Start() {
        // The old engine must be gone before the new one is built. The assignment alone would
        // construct the new one first, and two engines would exist on one file. References into
        // the old engine, cars included, are invalid after this call.
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>(platform::Engine::Options{
            platform::PreferenceStore::OpenFile(folder_ / "preferences.db"), scenes::ShippedAssetFolder()});
        scenes::SetUpGame(*engine_);
        return *engine_;
    }

    // The car model on display, as the showroom puts it there, with its wheel fitted.
    platform::GameObject& Display(const char* model) {
        // Needs a running engine, so Start comes first. Each call adds another copy of the model
        // to the scene.
        platform::GameObject& car = platform::Instantiate(*engine_->Assets().LoadTemplate(model),
                                                          {0.0f, 0.7f, 0.0f}, platform::math::Identity());
        Step(3);
        return car;
    }

    void Step(int frames) {
        for (int frame = 0; frame < frames; ++frame) engine_->Step(kFrame);
    }

    // Declared before the engine and so built first; it collects the messages of every engine a
    // test starts.
    platform::LogCapture log_;
    std::filesystem::path folder_;
    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(CarCustomisationTest, ACustomisedCarComesBackWholeAfterARestartInTheGarageAndTheRace) {
    Start();
    platform::GameObject& car = Display("Aurex");
    // The name is part of the storage keys, as in "Aurex(Clone)EngineLevel". With another name the
    // car would not find its stored upgrades.
    EXPECT_EQ(car.name(), "Aurex(Clone)");
    TZ_ModApplier& applier = *car.GetComponent<TZ_ModApplier>();
    const Look stock = LookOf(car);
    applier.upgradeManager()->UpgradeEngine();
    applier.upgradeManager()->UpgradeEngine();
    for (int step = 0; step < 3; ++step) applier.upgradeManager()->UpgradeSpeed();
    applier.upgradeManager()->UpgradeNOS();
    applier.paintManager()->Paint({0.2f, 0.3f, 0.9f, 1.0f});
    applier.spoilerManager()->Upgrade(2);
    applier.neonManager()->Upgrade(3);
    applier.sirenManager()->Upgrade(1);
    applier.decalManager()->selectedIndex = 1;  // the left slot
    applier.decalManager()->SetDecalMaterial(2);
    car.SetActive(false);  // the next display shows the car as stored
    car.SetActive(true);
    Step(1);
    const Look tuned = LookOf(car);
    EXPECT_GT(tuned.engineTorque, stock.engineTorque);
    EXPECT_GT(tuned.topSpeed, stock.topSpeed);
    EXPECT_EQ(tuned.engineLevel, 2);
    EXPECT_EQ(tuned.speedLevel, 3);
    EXPECT_TRUE(tuned.nitro);
    // The body shows the chosen colour at 0.7 of its strength: blue 0.9 is read back as 0.63.
    EXPECT_NEAR(tuned.paint.b, 0.9f * 0.7f, 1e-6f);
    EXPECT_EQ(tuned.spoilers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(tuned.neons, (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_EQ(tuned.sirens, (std::vector<bool>{false, true}));
    EXPECT_EQ(tuned.leftDecal, "Decal_Number");

    // The car and applier above die with the first engine; stock and tuned are copies and stay
    // usable.
    platform::Engine& restarted = Start();
    EXPECT_EQ(LookOf(Display("Aurex")), tuned) << "the garage after a restart";

    // Index 0 has to stand for the Aurex, because the race car is compared with the look stored
    // under that model's name.
    restarted.Preferences().SetInt("SelectedPlayerCarIndex", 0);
    restarted.Scenes().LoadScene(scenes::kDayRaceScene);
    Step(3);
    TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->player);
    EXPECT_EQ(LookOf(session->player->gameObject()), tuned) << "the race";
}

// The vehicle platform keeps its own stored setup per car model; the car's upgrades win over it.
TEST_F(CarCustomisationTest, AStoredVehicleSetupNeverUndoesTheUpgradesInTheRace) {
    platform::Engine& engine = Start();
    engine.Preferences().SetInt("Aurex(Clone)EngineLevel", 5);
    engine.Preferences().SetInt("Aurex(Clone)SpeedLevel", 5);
    engine.Preferences().SetInt("SelectedPlayerCarIndex", 0);
    engine.Scenes().LoadScene(scenes::kDayRaceScene);
    Step(3);
    const platform::CarController& upgraded = *TZ_GamePlayHandler::Instance()->player->carController;
    // Copied as numbers, because the controller they come from does not outlive the next Start.
    const float torque = upgraded.maxEngineTorque;
    const float topSpeed = upgraded.maxSpeed;

    // The levels and the selected car are not set again: they come back from the file. Only the
    // setup is new, and its 100 and 150 would show in the checks below if it won over the
    // upgrades.
    Start().Preferences().SetString("VehicleSetup_Aurex", R"({"maxEngineTorque": 100, "maxSpeed": 150})");
    engine_->Scenes().LoadScene(scenes::kDayRaceScene);
    Step(3);
    const platform::CarController& car = *TZ_GamePlayHandler::Instance()->player->carController;
    EXPECT_FLOAT_EQ(car.maxEngineTorque, torque);
    EXPECT_FLOAT_EQ(car.maxSpeed, topSpeed);
}

TEST_F(CarCustomisationTest, TheRunStatesMaximaAreInPlaceForTheFirstApplication) {
    platform::Engine& engine = Start();
    // The levels are stored before the car is created, so its very first application already works
    // at level 5. Maxima put in place later than that would leave the controller at other values
    // than the handler's.
    for (const char* key : {"EngineLevel", "BrakeLevel", "HandlingLevel", "SpeedLevel"}) {
        engine.Preferences().SetInt(std::string("Aurex(Clone)") + key, 5);
    }
    platform::GameObject& car = Display("Aurex");
    const TZ_PlayerHandler& handler = *car.GetComponent<TZ_PlayerHandler>();
    const platform::CarController& controller = *car.GetComponent<platform::CarController>();
    // The Aurex: 230 N*m, 1800 N*m of brake, helpers 0.1, 220 km/h; the run state adds its margins.
    EXPECT_FLOAT_EQ(handler.maxSpeed, 260.0f);
    // At level 5 each controller value must land exactly on the run state's maximum. For the top
    // speed that is the stock 220 plus a margin of 40, which makes 260.
    EXPECT_FLOAT_EQ(controller.maxEngineTorque, handler.maxEngineTorque);
    EXPECT_FLOAT_EQ(controller.brakeTorque, handler.maxBrakeTorque);
    EXPECT_FLOAT_EQ(controller.steerHelperLinearStrength, handler.maxHandlingStrength);
    EXPECT_FLOAT_EQ(controller.maxSpeed, handler.maxSpeed);
}

TEST_F(CarCustomisationTest, AShownSirenTurnsTheHornIntoTheSiren) {
    // -1 means no siren is shown and 0 is the first one, so the two passes expect the horn clip
    // and then the siren clip. The second pass overwrites the value the first left in the file.
    for (const int siren : {-1, 0}) {
        platform::Engine& engine = Start();
        engine.Preferences().SetInt("Aurex(Clone)SelectedSiren", siren);
        engine.Preferences().SetInt("SelectedPlayerCarIndex", 0);
        engine.Scenes().LoadScene(scenes::kDayRaceScene);
        // 264 frames of 1/64 s make 4.125 seconds.
        Step(4 * 64 + 8);  // past the countdown
        TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
        ASSERT_TRUE(session != nullptr && session->gameStarted && session->player);
        TZ_PlayerHandler& player = *session->player;
        player.carController->SetHighBeam(true);  // the horn button, held for one physics step
        // A usual frame lasts about 0.0156 s, less than this 0.02 s step, and might pass before
        // the physics has taken up the button.
        engine.Step(0.02);
        const TZ_VexaroProperties& tuning = TZ_VexaroProperties::InstanceOrDefaults();
        ASSERT_TRUE(player.hornSource);
        EXPECT_TRUE(player.hornSource->isPlaying()) << siren;
        EXPECT_EQ(player.hornSource->clip, siren == -1 ? tuning.hornClip : tuning.sirenAudioClip) << siren;
    }
}

TEST_F(CarCustomisationTest, EveryCatalogueCarCarriesTheWholeTree) {
    Start();
    for (const char* model : {"Aurex", "Volkan", "Zephra", "Korvane", "Pelion", "Tarsk"}) {
        platform::GameObject& car = Display(model);
        TZ_ModApplier& applier = *car.GetComponent<TZ_ModApplier>();
        EXPECT_NE(applier.upgradeManager(), nullptr) << model;
        EXPECT_NE(applier.paintManager(), nullptr) << model;
        EXPECT_NE(applier.wheelManager(), nullptr) << model;
        EXPECT_NE(applier.decalManager(), nullptr) << model;
        EXPECT_EQ(applier.spoilerManager()->parts().size(), 3u) << model;
        EXPECT_EQ(applier.neonManager()->parts().size(), 6u) << model;
        EXPECT_EQ(applier.sirenManager()->parts().size(), 2u) << model;
        EXPECT_EQ(applier.decalManager()->decal.size(), 3u) << model;
        const float radius = applier.carController()->wheels().front()->radius();
        EXPECT_TRUE(radius >= 0.33f && radius <= 0.37f) << model << ": a catalogue wheel is fitted";
        // Each car is displayed at the same spot, so the last one is removed before the next is
        // placed.
        platform::Destroy(car);
    }
    // The log has been collecting since before Start, so a warning from the game's setup or from
    // any one of the six models fails the test.
    EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 0u);
    EXPECT_EQ(log_.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace garage_testing
}  // namespace game
