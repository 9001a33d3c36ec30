#pragma once

#include "platform/core/RandomSource.h"

namespace platform {

// The game's three random draws, from the current engine's seeded source.
class Random {
  public:
    static float Value();                                  // [0, 1]
    static int Range(int minInclusive, int maxExclusive);  // maximum excluded
    static float Range(float min, float max);              // both ends included
    static RandomSource& Source();
};

}  // namespace platform
