#pragma once

#include "garage/ExclusivePartSet.h"
#include "garage/TZ_VehicleUpgrade_Siren.h"

namespace game {

// The car's sirens, at most one shown; stored under CarKeyPrefix + "SelectedSiren".
class TZ_VehicleUpgrade_SirenManager final : public ExclusivePartSet<TZ_VehicleUpgrade_Siren> {
  public:
    TZ_VehicleUpgrade_SirenManager() : ExclusivePartSet("SelectedSiren", "siren") {}
    TZ_VehicleUpgrade_SirenManager(const TZ_VehicleUpgrade_SirenManager&) = default;
};

}  // namespace game
