#pragma once

#include "app/RunOptions.h"

namespace app {

// The garage's part of a tuned run: the selected car is put on display and its engine and speed
// upgrades are raised to the asked levels the way the shop raises them, one level a step (never
// lowered); the race then applies the stored levels. Nothing happens when no level is asked for.
void RaiseSelectedCarUpgrades(const RunOptions& options);

}  // namespace app
