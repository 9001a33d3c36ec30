/*
 * Turns a fixed table of car figures into templates in the engine's asset library, one per row,
 * plus one for the explosion flash. Registering only stores a callback for each name; the objects
 * are put together when a callback is run with a root object. For a car, that callback builds the
 * model from its row first, then adds the run state, bomb, engine sound and customisation on top
 * of it.
 */
#include "scenes/PlayerCarTemplates.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "platform/vehicle/EngineSound.h"
#include "race/TZ_Bomb.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/CarCustomisation.h"
#include "scenes/ProjectSettings.h"

#include <array>

namespace scenes {
namespace {

// The table fills these fields by position, so a new or moved field needs every row changed with
// it; swapped floats would still compile.
struct CarLine {
    // Serves both as the model's name and as the key the template is registered under, so it must
    // differ from row to row and from "Explosion".
    const char* name;
    platform::CarStyle style;
    float mass;
    platform::Vec3 bodySize;
    float maxEngineTorque;
    float maxSpeed;
    float brakeTorque;
};

// Our own line-up, from the free starter to the top hypercar.
constexpr std::array<CarLine, 6> kCars = {{
    {"Aurex", platform::CarStyle::Coupe, 1300.0f, {1.75f, 1.2f, 4.2f}, 230.0f, 220.0f, 1800.0f},
    {"Volkan", platform::CarStyle::Hatchback, 1350.0f, {1.8f, 1.15f, 4.3f}, 250.0f, 240.0f, 1900.0f},
    {"Zephra", platform::CarStyle::Sedan, 1380.0f, {1.82f, 1.1f, 4.4f}, 270.0f, 260.0f, 2000.0f},
    {"Korvane", platform::CarStyle::Sedan, 1500.0f, {1.9f, 1.15f, 4.6f}, 300.0f, 280.0f, 2100.0f},
    {"Pelion", platform::CarStyle::Sports, 1420.0f, {1.95f, 1.05f, 4.5f}, 330.0f, 310.0f, 2200.0f},
    {"Tarsk", platform::CarStyle::Sports, 1450.0f, {2.0f, 1.0f, 4.6f}, 360.0f, 340.0f, 2400.0f},
}};

void BuildPlayerCar(platform::GameObject& root, const CarLine& line) {
    platform::CarModelSpec model;
    model.name = line.name;
    model.tag = "Player";
    model.layer = layers::kPlayerCar;
    model.mass = line.mass;
    model.bodySize = line.bodySize;
    model.maxEngineTorque = line.maxEngineTorque;
    model.maxSpeed = line.maxSpeed;
    model.brakeTorque = line.brakeTorque;
    model.style = line.style;
    const platform::CarBody body = *platform::CarModelBuilder::Build(root, model);

    // The run state's upgrade maxima: the car's own values plus the authoring margins.
    game::TZ_PlayerHandler& handler = root.AddComponent<game::TZ_PlayerHandler>();
    // Read from the built controller because the steering strength has no column in the table;
    // Build must therefore have run before this.
    const platform::CarController& car = *root.GetComponent<platform::CarController>();
    handler.maxEngineTorque = car.maxEngineTorque + 50.0f;
    handler.maxBrakeTorque = car.brakeTorque + 500.0f;
    handler.maxHandlingStrength = car.steerHelperAngularStrength + 0.2f;
    handler.maxSpeed = car.maxSpeed + 40.0f;

    // The bomb of bomb mode sits on the roof with its warning light.
    platform::GameObject& bomb = platform::GameObject::Create("Bomb");
    bomb.transform().SetParent(&root.transform(), false);
    // Half the body height reaches the roof from the body's middle, and 0.15 lifts the bomb clear:
    // a height of 1.2 gives 0.75, a height of 1.0 gives 0.65.
    bomb.transform().SetLocalPosition({0.0f, line.bodySize.y * 0.5f + 0.15f, -0.4f});
    bomb.AddComponent<game::TZ_Bomb>();
    platform::GameObject& light = platform::GameObject::Create("Bomb Light");
    light.transform().SetParent(&bomb.transform(), false);
    platform::Light& lamp = light.AddComponent<platform::Light>();
    lamp.SetColor({1.0f, 0.1f, 0.05f, 1.0f});
    lamp.range = 4.0f;

    // The engine's note, heard from the chase camera a few metres behind.
    platform::AudioSource& note = root.AddComponent<platform::AudioSource>();
    note.clip = platform::AudioClips::Find("engine_loop");
    note.playOnAwake = false;
    note.spatialBlend = 0.8f;
    note.minDistance = 10.0f;
    root.AddComponent<platform::EngineSound>();

    AddCarCustomisation(root, body);
}

}  // namespace

void RegisterPlayerCarTemplates(platform::Engine& engine) {
    for (const CarLine& line : kCars) {
        // The callback keeps a reference to the row and runs after this loop has ended. That holds
        // because kCars lives as long as the program; a local table or a by-value loop variable
        // would leave it dangling.
        engine.Assets().RegisterTemplate(line.name,
                                         [&line](platform::GameObject& root) { BuildPlayerCar(root, line); });
    }
    engine.Assets().RegisterTemplate("Explosion", [](platform::GameObject& root) {
        platform::Light& flash = root.AddComponent<platform::Light>();
        flash.SetColor({1.0f, 0.6f, 0.2f, 1.0f});
        flash.SetIntensity(8.0f);
        flash.range = 25.0f;
    });
}

}  // namespace scenes
