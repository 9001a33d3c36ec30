#pragma once

#include "race/TZ_GamePlayHandler.h"

namespace scenes {

// Scene names of the build list.
inline constexpr const char* kDayRaceScene = "HighwayDay";
inline constexpr const char* kNightRaceScene = "HighwayNight";

// Builds a race scene: light, the session controller with its spawn point, and the road with traffic.
void BuildRaceScene(TZ_GamePlayHandler::DayOrNight dayOrNight);

}  // namespace scenes
