#include "scenes/RaceScene.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "scenes/ProjectSettings.h"

#include <array>

namespace scenes {
namespace {

void BuildLight(TZ_GamePlayHandler::DayOrNight dayOrNight) {
    platform::GameObject& sun =
        platform::GameObject::Create(dayOrNight == TZ_GamePlayHandler::DayOrNight::Day ? "Sun" : "Moon");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    platform::Light& light = sun.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    const bool day = dayOrNight == TZ_GamePlayHandler::DayOrNight::Day;
    light.color =
        day ? platform::Color{1.0f, 0.96f, 0.88f, 1.0f} : platform::Color{0.55f, 0.62f, 0.85f, 1.0f};
    light.intensity = day ? 1.1f : 0.25f;
}

// A straight road of 10 km with a few parked cars in the lanes ahead, for the run to end against.
void BuildRoadWithObstacles() {
    platform::RoadSpec road;
    road.layer = layers::kAsphalt;
    road.tileCount = 200;
    road.startZ = -100.0f;
    platform::CarModelBuilder::BuildRoad(road);

    const std::array<platform::Vec3, 6> kObstacles = {{
        {kLaneCenters[1], 0.8f, 400.0f},
        {kLaneCenters[2], 0.8f, 700.0f},
        {kLaneCenters[0], 0.8f, 950.0f},
        {kLaneCenters[2], 0.8f, 1300.0f},
        {kLaneCenters[1], 0.8f, 1700.0f},
        {kLaneCenters[3], 0.8f, 2100.0f},
    }};
    int index = 0;
    for (const platform::Vec3& at : kObstacles) {
        platform::GameObject& car = platform::GameObject::Create("Obstacle " + std::to_string(++index));
        car.SetLayer(layers::kTrafficCar);
        car.transform().SetPosition(at);
        car.AddComponent<platform::BoxCollider>().SetSize({1.8f, 1.5f, 4.2f});
        car.AddComponent<platform::RigidBody>().SetMass(1500.0f);
    }
}

}  // namespace

void BuildRaceScene(TZ_GamePlayHandler::DayOrNight dayOrNight) {
    BuildLight(dayOrNight);

    platform::GameObject& spawn = platform::GameObject::Create("Spawn Point");
    spawn.transform().SetPosition({0.0f, 1.0f, 0.0f});

    platform::GameObject& session = platform::GameObject::Create("TZ_GamePlayHandler");
    TZ_GamePlayHandler& handler = session.AddComponent<TZ_GamePlayHandler>();
    handler.dayOrNight = dayOrNight;
    handler.spawnLocation = spawn.transform();

    BuildRoadWithObstacles();
}

}  // namespace scenes
