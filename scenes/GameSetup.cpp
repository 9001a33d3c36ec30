/*
 * Runs the game's registration steps in one fixed sequence, handing each the engine except the
 * vehicle rules and the icons, which are set up without it.
 */
#include "scenes/GameSetup.h"

#include "platform/ui/SpriteLibrary.h"
#include "race/VehicleRules.h"
#include "scenes/AdPlacements.h"
#include "scenes/BootScene.h"
#include "scenes/BuildList.h"
#include "scenes/GameIcons.h"
#include "scenes/PlayerCarTemplates.h"
#include "scenes/ProjectSettings.h"
#include "scenes/RoadTemplates.h"
#include "scenes/TrafficTemplates.h"
#include "scenes/WheelTemplates.h"

namespace scenes {

void SetUpGame(platform::Engine& engine) {
    ApplyProjectSettings(engine);
    game::VehicleRules::Install();
    RegisterPlayerCarTemplates(engine);
    RegisterWheelTemplates(engine);
    RegisterRoadTemplates(engine);
    RegisterTrafficTemplates(engine);
    RegisterBootTemplates(engine);
    RegisterAdTemplates(engine);
    // The icons go into whichever library is current at this call, not one reached through
    // `engine`.
    icons::AddGameIcons(platform::SpriteLibrary::Current());
    RegisterBuildList(engine);
}

}  // namespace scenes
