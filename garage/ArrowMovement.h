#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <functional>

namespace game {

// Makes a browsing arrow pulse: it shrinks to 0.88 of its size, rests, grows back and starts again, on
// game time, for as long as its object is active.
class ArrowMovement : public platform::Behaviour {
  public:
    void Start() override;

    platform::Routine ScaleArrow();

    // The arrows' one motion, forever: from `from` to `to` at `speed` units per second of game time,
    // a rest of `wait` seconds, back again, and at once from the start. The outward move ends with the
    // value of its last frame; the way back ends exactly at `from`.
    static platform::Routine BackAndForth(std::function<void(platform::Vec3)> apply, platform::Vec3 from,
                                          platform::Vec3 to, float speed, float wait);

    float scaleSpeed = 0.05f;
    float waitTime = 1.0f;
    platform::Vec3 initialScale{1.0f, 1.0f, 1.0f};
    platform::Vec3 targetScale{0.88f, 0.88f, 0.88f};
};

}  // namespace game
