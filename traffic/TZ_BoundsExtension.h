#pragma once

#include "platform/engine/Transform.h"
#include "platform/render/Bounds.h"

namespace game {

// Box tests of the traffic pool.
class TZ_BoundsExtension {
  public:
    TZ_BoundsExtension() = delete;

    // Whether `bounds` holds the point of `target` nearest to `t`'s world position (faces included).
    // With `t` at the centre of `bounds`, this is true exactly when the two boxes overlap or touch.
    static bool ContainBounds(const platform::Transform& t, const platform::Bounds& bounds,
                              const platform::Bounds& target);
};

}  // namespace game
