/*
 * Rebuilds the rotation from the base rotation and one running angle, so rounding errors do not
 * pile up in the transform. Update advances the angle and skips tiny differences, while LateUpdate
 * writes regardless.
 */
#include "ads/ReliableSpinner.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

void ReliableSpinner::NormalizeAxis() {
    // The limit applies to the squared length, so an axis of about 0.001 or shorter is replaced by
    // forward and not divided by nearly zero.
    const float squaredLength = glm::dot(axis, axis);
    _axisN = squaredLength > 1e-6f ? axis / std::sqrt(squaredLength) : platform::math::Forward();
}

void ReliableSpinner::OnEnable() {
    NormalizeAxis();
    _baseRotation = useLocalRotation ? transform().localRotation() : transform().rotation();
    _angle = 0.0f;
    ApplyRotation(true);
}

void ReliableSpinner::Update() {
    const float step = useUnscaledTime ? platform::Time::UnscaledDeltaTime() : platform::Time::DeltaTime();
    float next = _angle + step * speed;
    // The remainder keeps its sign: 365 becomes 5 and -365 becomes -5.
    if (next > 360.0f || next < -360.0f) next = std::fmod(next, 360.0f);
    _angle = next;
    ApplyRotation(false);
}

void ReliableSpinner::LateUpdate() {
    ApplyRotation(true);
}

void ReliableSpinner::ApplyRotation(bool force) {
    const platform::Quat target = _baseRotation * platform::math::AngleAxis(_angle, _axisN);
    if (!force) {
        const platform::Quat current =
            useLocalRotation ? transform().localRotation() : transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // at 1 keeps rounding from pushing acos out of range.
        const float d = std::min(std::abs(glm::dot(target, current)), 1.0f);
        if (d > 0.999999f) return;
        if (2.0f * std::acos(d) * 57.29578f <= 0.01f) return;
    }
    if (useLocalRotation) {
        transform().SetLocalRotation(target);
    } else {
        transform().SetRotation(target);
    }
}

}  // namespace game
