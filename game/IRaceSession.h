#pragma once

#include "game/RaceTypes.h"

namespace game {

// What the world around a race reads of the race session (race): its mode and whether the run is on.
class IRaceSession {
  public:
    virtual Mode RaceMode() const = 0;
    virtual bool RaceRunning() const = 0;

  protected:
    ~IRaceSession() = default;
};

}  // namespace game
