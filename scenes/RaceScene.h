#pragma once

#include "race/TZ_GamePlayHandler.h"

#include <array>

namespace scenes {

// Scene names of the build list.
inline constexpr const char* kDayRaceScene = "HighwayDay";
inline constexpr const char* kNightRaceScene = "HighwayNight";

// Lane centres of the race road, left to right; the oncoming lanes of two-way mode are those at x < 0.
inline constexpr std::array<float, 4> kLaneCenters = {-6.0f, -2.5f, 2.5f, 6.0f};

// Builds a race scene: light, the session controller with its spawn point, and the road with traffic.
void BuildRaceScene(TZ_GamePlayHandler::DayOrNight dayOrNight);

}  // namespace scenes
