/*
 * Assembles one race scene from its parts: a directional light, the session with its spawn point,
 * road, traffic, HUD and menus. The session component comes first because the menus are given a
 * reference to it. Once the menus exist, the options panel is built into the place they left for
 * it. Day and night differ here only in the light and in the value passed on to the session.
 */
#include "scenes/RaceScene.h"

#include "platform/render/Light.h"
#include "race/TZ_QualitySettingsApplier.h"
#include "race/TZ_UIOptionsHandler.h"
#include "scenes/OptionsPanel.h"
#include "scenes/RoadTemplates.h"
#include "scenes/TrafficTemplates.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"

namespace scenes {
namespace {

void BuildLight(game::TZ_GamePlayHandler::DayOrNight dayOrNight) {
    const bool day = dayOrNight == game::TZ_GamePlayHandler::DayOrNight::Day;
    platform::GameObject& sky = platform::GameObject::Create(day ? "Sun" : "Moon");
    sky.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    platform::Light& light = sky.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.SetColor(day ? platform::Color{1.0f, 0.96f, 0.88f, 1.0f}
                       : platform::Color{0.55f, 0.62f, 0.85f, 1.0f});
    light.SetIntensity(day ? 1.1f : 0.25f);
}

// The options panel in the pause menu's place for it, with the way back to the pause buttons.
void BuildPauseOptions(RaceMenus& menus) {
    platform::GameObject& place = *menus.optionsPlace;
    BuildOptionsPanel(place);
    UiBinding::OnClick(ui::MakeButton(place, "OptionsBack", "BACK", {0.0f, -360.0f}, {300.0f, 80.0f}),
                       *menus.pauseMenu, [](game::TZ_UIOptionsHandler& pause) { pause.OptionsMenu(false); });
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
    // Lane centres are copied from the shared table, so traffic keeps to x -6, -2.5, 2.5 and 6,
    // inside the default road's edges at -8 and 8.
    traffic.laneX = {kLaneCenters.begin(), kLaneCenters.end()};
    BuildRaceTraffic(traffic);
    // Braced initializers run left to right, so the HUD is built before the menus.
    RaceSceneParts parts{handler, BuildRaceHud(), BuildRaceMenus({.session = handler})};
    BuildPauseOptions(parts.menus);
    platform::GameObject::Create("Quality Settings")
        .AddComponent<game::TZ_QualitySettingsApplier>()
        .masterVolumeAtStart = false;
    return parts;
}

}  // namespace scenes
