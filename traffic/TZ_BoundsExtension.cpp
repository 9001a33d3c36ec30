/*
 * Tests two boxes by clamping a position into `target` and checking the result against `bounds`.
 */
#include "traffic/TZ_BoundsExtension.h"

namespace game {

bool TZ_BoundsExtension::ContainBounds(const platform::Transform& t, const platform::Bounds& bounds,
                                       const platform::Bounds& target) {
    return bounds.Contains(target.ClosestPoint(t.position()));
}

}  // namespace game
