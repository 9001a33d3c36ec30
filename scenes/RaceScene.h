#pragma once

#include "race/TZ_GamePlayHandler.h"
#include "scenes/RaceHud.h"
#include "scenes/RaceMenus.h"

#include <array>

namespace scenes {

// Scene names of the build list.
inline constexpr const char* kDayRaceScene = "HighwayDay";
inline constexpr const char* kNightRaceScene = "HighwayNight";

// Lane centres of the race road, left to right; the oncoming lanes of two-way mode are those at x < 0.
inline constexpr std::array<float, 4> kLaneCenters = {-6.0f, -2.5f, 2.5f, 6.0f};
// Where a racer drives: the free line between the inner lanes, passing close to the traffic on both
// sides (near misses), and the outer lanes to get round it.
inline constexpr std::array<float, 3> kRacingLines = {-6.0f, 0.0f, 6.0f};

// The parts of a race scene that tests and other scene code reach.
struct RaceSceneParts {
    platform::Ref<game::TZ_GamePlayHandler> session;
    RaceHud hud;
    RaceMenus menus;
};

// Builds a race scene: light, the session controller with its spawn point, the endless road with its
// scenery, the traffic, the race camera and HUD, and the crash screen, results and pause menus.
RaceSceneParts BuildRaceScene(game::TZ_GamePlayHandler::DayOrNight dayOrNight);

}  // namespace scenes
