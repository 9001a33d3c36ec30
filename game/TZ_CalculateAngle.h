#pragma once

#include "platform/engine/Math.h"

namespace game {

// Heading arithmetic shared by the race and the vehicle's steering.
class TZ_CalculateAngle {
  public:
    TZ_CalculateAngle() = delete;

    // Signed yaw from `from` to `to` in degrees, in (-180, 180]; headings grow from +z toward +x.
    static float CalculateAngle(platform::Quat from, platform::Quat to);
};

}  // namespace game
