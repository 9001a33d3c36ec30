#include "scenes/BuildList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/RaceScene.h"

namespace scenes {

void RegisterBuildList(platform::Engine& engine) {
    // The boot scene and the main menu hold a marker object until start-up and the garage move in.
    engine.Scenes().AddToBuild("Boot", [] { platform::GameObject::Create("Boot"); });
    engine.Scenes().AddToBuild("CarMainMenu", [] { platform::GameObject::Create("CarMainMenu"); });
    engine.Scenes().AddToBuild(kDayRaceScene,
                               [] { BuildRaceScene(game::TZ_GamePlayHandler::DayOrNight::Day); });
    engine.Scenes().AddToBuild(kNightRaceScene,
                               [] { BuildRaceScene(game::TZ_GamePlayHandler::DayOrNight::Night); });
}

}  // namespace scenes
