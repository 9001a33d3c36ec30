#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace platform {

class Collider;
class RigidBody;

// How a query treats trigger colliders. UseDefault follows PhysicsWorld::queriesHitTriggers()
// (true unless the game changes it).
enum class TriggerRule { UseDefault, Ignore, Collide };

// Every layer: the default mask of queries.
inline constexpr std::uint32_t kAllLayersMask = 0xFFFFFFFFu;

// One hit of a ray cast, sphere cast or box overlap.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> rigidBody;    // the body the collider belongs to; empty for a static collider
    Ref<GameObject> gameObject;  // the collider's object
    Vec3 point{};                // world point of the hit (for a sphere cast: on the hit surface)
    Vec3 normal{};               // surface normal at the point, facing the query
    float distance = 0.0f;       // along the cast direction from the origin; 0 for overlaps
};

// A sphere cast's nearest hit as PhysicsWorld::SphereCastNearest gives it: what a RaycastHit says,
// with the collider and its body named without taking handles to them. For a caller that reads it at
// once, before anything can be destroyed.
struct QueryHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // null for a static collider
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
};

}  // namespace platform
