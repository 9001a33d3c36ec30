/*
 * Implements the rotation, angle, smoothing and vector helpers as free functions that keep no
 * state; SmoothDamp's velocity lives with the caller and must be passed back at each step. Angles
 * come in and go out in degrees, with radians used only around the trigonometric calls. The
 * helpers build on one another: LerpAngle goes through DeltaAngle to Repeat, and the vector
 * SmoothDamp runs the scalar one on each axis.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace platform::math {
namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here as -90 and becomes 270.
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this brings it back
    // to 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

Quat Euler(Vec3 degrees) {
    const Vec3 radians = degrees * kDegToRad;
    const Quat qx = glm::angleAxis(radians.x, Right());
    const Quat qy = glm::angleAxis(radians.y, Up());
    const Quat qz = glm::angleAxis(radians.z, Forward());
    // The rightmost factor acts first; EulerAngles takes its matrix apart assuming this same
    // order.
    return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix of y * x * z; m[col][row] in GLM.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near a pitch of 90 degrees either way, both atan2 arguments shrink towards zero and yaw and
    // roll can't be told apart.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, Normalized(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = Normalized(forward);
    if (f == Vec3{}) return Identity();
    Vec3 r = glm::cross(up, f);
    // With `up` parallel to `forward` the cross product vanishes, so another axis stands in: +y,
    // or +x when `forward` is itself nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? Up() : Right(), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the dot product is the cosine of
    // half the angle.
    const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(dot) * kRadToDeg;
}

float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10, Repeat gives 20; from 10 to 350 it gives 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): x = 1 gives about 0.368. It stays between 0 and 1 however long the
    // step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Caps the speed by pulling the target closer: with maxSpeed 10 and smoothTime 0.5, a gap of
    // 20 counts as 5.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

float Repeat(float value, float length) {
    if (length <= 0.0f) return 0.0f;
    // floor rounds down, so negatives wrap upwards: -30 with length 360 gives 330.
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length) {
    const float t = Repeat(value, length * 2.0f);
    return length - std::abs(t - length);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(
        Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
float Magnitude(Vec3 v) {
    return glm::length(v);
}

Vec3 Normalized(Vec3 v) {
    const float length = glm::length(v);
    // LookRotation and SignedAngle test for this zero result to detect a missing direction.
    return length > 1e-5f ? v / length : Vec3{};
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    if (a == Vec3{} || b == Vec3{}) return 0.0f;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * kRadToDeg;
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

}  // namespace platform::math
