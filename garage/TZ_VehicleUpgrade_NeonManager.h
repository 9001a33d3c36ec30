#pragma once

#include "garage/ExclusivePartSet.h"
#include "garage/TZ_VehicleUpgrade_Neon.h"

#include <string>

namespace game {

// The car's neon lights, at most one shown; stored under CarKeyPrefix + "SelectedNeon". A shop choice
// also marks its colour bought for this car, under CarKeyPrefix + the colour's name.
class TZ_VehicleUpgrade_NeonManager final : public ExclusivePartSet<TZ_VehicleUpgrade_Neon> {
  public:
    TZ_VehicleUpgrade_NeonManager() : ExclusivePartSet("SelectedNeon", "neon") {}
    TZ_VehicleUpgrade_NeonManager(const TZ_VehicleUpgrade_NeonManager&) = default;

    // The bought-flag name of neon `index` (0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 white), or
    // null for any other index.
    const std::string* ColorName(int index) const;

    std::string red = "Neon_Red";
    std::string green = "Neon_Green";
    std::string blue = "Neon_Blue";
    std::string white = "Neon_White";
    std::string orange = "Neon_Orange";
    std::string yellow = "Neon_Yellow";

  private:
    void Chosen(int index) override;
};

}  // namespace game
