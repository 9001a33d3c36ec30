#pragma once

#include "garage/ExclusivePartSet.h"
#include "garage/TZ_VehicleUpgrade_Spoiler.h"
#include "platform/core/Color.h"

namespace game {

// The car's spoilers, at most one shown; stored under CarKeyPrefix + "SelectedSpoiler".
class TZ_VehicleUpgrade_SpoilerManager final : public ExclusivePartSet<TZ_VehicleUpgrade_Spoiler> {
  public:
    TZ_VehicleUpgrade_SpoilerManager() : ExclusivePartSet("SelectedSpoiler", "spoiler") {}
    TZ_VehicleUpgrade_SpoilerManager(const TZ_VehicleUpgrade_SpoilerManager&) = default;

    // Paints every spoiler that has a painted slot.
    void Paint(platform::Color c);

    bool paintSpoilers = true;
};

}  // namespace game
