/*
 * Forwards static calls to the physics world of whichever engine is current, holding no state of
 * its own. Everything except FindWorld goes through World(), so even reading gravity or running a
 * query adds the world when it is absent. Code that must not create one, such as teardown, should
 * start from FindWorld and handle null. The default arguments here are the ones callers of this
 * class get.
 */
#pragma once

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class Collider;

// Game-facing access to the current engine's physics world. World() adds the world to the engine on
// first use; the queries forward to it (see PhysicsWorld for their rules).
class Physics {
  public:
    // The pointer is cached in the current engine's statics, so each engine finds its own world.
    // The reference is never null, but it should not be held across a change of engine.
    static PhysicsWorld& World();
    // The world if the current engine has one (no engine, or none added yet: null).
    static PhysicsWorld* FindWorld();

    static Vec3 Gravity() { return World().gravity(); }
    static void SetGravity(Vec3 gravity) { World().SetGravity(gravity); }
    // Stops (or restores) contacts between two layers; all layers collide by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        // The world stores whether layers do collide, the opposite of what is asked here, so the
        // flag is inverted on the way in and again in GetIgnoreLayerCollision.
        World().SetLayerCollision(layerA, layerB, !ignore);
    }
    static bool GetIgnoreLayerCollision(int layerA, int layerB) {
        return !World().GetLayerCollision(layerA, layerB);
    }
    static void SyncTransforms() { World().SyncTransforms(); }

    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                             float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                             std::uint32_t layerMask = kAllLayersMask,
                                             TriggerRule triggers = TriggerRule::UseDefault) {
        return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
    }
    // The span does not own its hits. Copy those that must outlive the world's own storage for
    // them.
    static std::span<const RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                                  float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                                  std::uint32_t layerMask = kAllLayersMask,
                                                  TriggerRule triggers = TriggerRule::UseDefault) {
        return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    }
    static std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                                std::uint32_t layerMask = kAllLayersMask,
                                                TriggerRule triggers = TriggerRule::UseDefault,
                                                const RigidBody* ignoredBody = nullptr) {
        return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody);
    }
    static std::span<const RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                     float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                                     std::uint32_t layerMask = kAllLayersMask,
                                                     TriggerRule triggers = TriggerRule::UseDefault,
                                                     const RigidBody* ignoredBody = nullptr) {
        return World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers,
                                     ignoredBody);
    }
    // Takes half sizes, so a box 2 units wide needs 1 here. BoxCollider::worldHalfExtents can be
    // passed directly, while BoxCollider::size cannot. As with RaycastAll, the returned span is
    // only a view.
    static std::span<Collider* const> OverlapBox(Vec3 center, Vec3 halfExtents,
                                                 Quat orientation = math::Identity(),
                                                 std::uint32_t layerMask = kAllLayersMask,
                                                 TriggerRule triggers = TriggerRule::UseDefault) {
        return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    }
    static bool CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation = math::Identity(),
                         std::uint32_t layerMask = kAllLayersMask,
                         TriggerRule triggers = TriggerRule::UseDefault) {
        // Runs the full overlap query and tests for emptiness, so it costs no less than
        // OverlapBox; call that directly if the colliders are needed as well.
        return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
    }
};

}  // namespace platform
