#include "garage/ArrowMovement.h"

#include "platform/engine/FrameClock.h"

namespace game {
namespace {

// One leg of the motion: interpolates while the time since its start lies within its duration.
platform::Routine Leg(std::function<void(platform::Vec3)> apply, platform::Vec3 from, platform::Vec3 to,
                      float speed) {
    const float duration = platform::math::Distance(from, to) / speed;
    const float start = platform::Time::GameTime();
    while (platform::Time::GameTime() - start <= duration) {
        const float elapsed = platform::Time::GameTime() - start;
        // A zero-length leg is at its end at once (and never divides 0 by 0).
        apply(platform::math::Lerp(from, to, duration > 0.0f ? elapsed / duration : 1.0f));
        co_await platform::NextFrame{};
    }
}

}  // namespace

void ArrowMovement::Start() {
    initialScale = transform().localScale();
    targetScale = {0.88f, 0.88f, 0.88f};
    StartRoutine(ScaleArrow());
}

platform::Routine ArrowMovement::ScaleArrow() {
    return BackAndForth([this](platform::Vec3 scale) { transform().SetLocalScale(scale); }, initialScale,
                        targetScale, scaleSpeed, waitTime);
}

platform::Routine ArrowMovement::BackAndForth(std::function<void(platform::Vec3)> apply, platform::Vec3 from,
                                              platform::Vec3 to, float speed, float wait) {
    while (true) {
        co_await Leg(apply, from, to, speed);
        co_await platform::WaitForSeconds{wait};
        co_await Leg(apply, to, from, speed);
        apply(from);
    }
}

}  // namespace game
