#pragma once

#include "platform/engine/Math.h"

namespace game {

// A component whose object the floating origin (traffic) carries back with the world, told after each shift.
class IWorldShiftListener {
  public:
    virtual void OnWorldShifted(platform::Vec3 offset) = 0;

  protected:
    ~IWorldShiftListener() = default;
};

}  // namespace game
