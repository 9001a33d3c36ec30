#pragma once

// GLM_FORCE_CTOR_INIT and GLM_ENABLE_EXPERIMENTAL come from the build (platform_engine).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The engine's conventions: +x right, +y up, +z forward. Euler angles are degrees, applied about z,
// then x, then y; a positive yaw turns +z toward +x.
namespace math {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Vec3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vec3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vec3 Right() {
    return {1.0f, 0.0f, 0.0f};
}
inline Quat Identity() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Angles in [0, 360) that rebuild the rotation through Euler().
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation that turns +z to `forward` with +y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Up());
float Angle(Quat a, Quat b);

// Inline: the traffic and the cars call these for every body every step.
inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {  // t clamped to [0, 1]
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);  // shortest signed difference in degrees
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float Repeat(float value, float length);
float PingPong(float value, float length);

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat Nlerp(Quat a, Quat b, float t);  // normalised lerp along the shorter arc, t clamped
float Distance(Vec3 a, Vec3 b);
float Magnitude(Vec3 v);
Vec3 Normalized(Vec3 v);  // zero stays zero
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

}  // namespace math
}  // namespace platform
