#include "scenes/RaceScene.h"

#include "platform/render/Light.h"
#include "scenes/RoadTemplates.h"
#include "scenes/TrafficTemplates.h"

namespace scenes {
namespace {

void BuildLight(game::TZ_GamePlayHandler::DayOrNight dayOrNight) {
    const bool day = dayOrNight == game::TZ_GamePlayHandler::DayOrNight::Day;
    platform::GameObject& sky = platform::GameObject::Create(day ? "Sun" : "Moon");
    sky.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    platform::Light& light = sky.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.color =
        day ? platform::Color{1.0f, 0.96f, 0.88f, 1.0f} : platform::Color{0.55f, 0.62f, 0.85f, 1.0f};
    light.intensity = day ? 1.1f : 0.25f;
}

}  // namespace

RaceSceneParts BuildRaceScene(game::TZ_GamePlayHandler::DayOrNight dayOrNight) {
    BuildLight(dayOrNight);

    platform::GameObject& spawn = platform::GameObject::Create("Spawn Point");
    spawn.transform().SetPosition({0.0f, 1.0f, 0.0f});

    platform::GameObject& session = platform::GameObject::Create("TZ_GamePlayHandler");
    game::TZ_GamePlayHandler& handler = session.AddComponent<game::TZ_GamePlayHandler>();
    handler.dayOrNight = dayOrNight;
    handler.spawnLocation = spawn.transform();

    BuildRaceRoad();
    RaceTrafficOptions traffic;
    traffic.laneX = {kLaneCenters.begin(), kLaneCenters.end()};
    BuildRaceTraffic(traffic);
    return {handler, BuildRaceHud(), BuildRaceMenus({.session = handler})};
}

}  // namespace scenes
