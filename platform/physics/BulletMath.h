#pragma once

#include "platform/engine/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

// Conversions between the engine's GLM types and Bullet's, for the physics and vehicle layers.
namespace platform::bullet {

inline btVector3 ToBullet(Vec3 value) {
    return {value.x, value.y, value.z};
}
inline btQuaternion ToBullet(Quat value) {
    return {value.x, value.y, value.z, value.w};
}
inline Vec3 ToVec3(const btVector3& value) {
    return {value.x(), value.y(), value.z()};
}
inline Quat ToQuat(const btQuaternion& value) {
    return {value.w(), value.x(), value.y(), value.z()};
}
inline btTransform Pose(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace platform::bullet
