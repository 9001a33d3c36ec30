#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/LayerTable.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SweepCandidates.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btBoxShape;
class btTransform;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
struct btDbvtBroadphase;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class btSphereShape;

namespace platform {

class Collider;
class Component;
class GameObject;
class RigidBody;
class Transform;
struct ContactSubject;
struct TriggerHearing;
struct BodyProxy;
struct ColliderProxy;
class SolverWithRoom;

// The rigid-body world of the engine, on Bullet. Add it once to the engine (Physics::World() does so
// on first use). Each engine physics step it:
//  1. takes over what game code changed since the last step: colliders and bodies that entered or
//     left, transforms moved by any means (teleports, re-parenting, moving a parent), shapes;
//  2. advances Bullet by exactly one fixed step (no sub-steps);
//  3. writes the poses of moving dynamic bodies back to their transforms;
//  4. reports collision and trigger begin/stay/end to the components of each collider's object and,
//     when different, of its body's object, through Engine::Guard. Stay is reported every step.
//
// Collisions are reported for pairs with at least one dynamic body, triggers for pairs with at
// least one body; pairs inside one body are never reported. Layers filter pairs through the layer
// collision matrix (all layers collide by default). A trigger pair is made only when a component on
// either side (on the collider's object or its body's object) handles a trigger callback and acts
// on the other side (see ContactSubject); the others would report to no one, so they never reach
// Bullet's narrowphase. Adding or removing such a component, or a subject one acts on, or moving a
// collider under another root, takes effect at the next step: a listener that comes while the two
// already overlap hears them enter then.
//
// Queries see colliders at the pose of the last step or sync; colliders that just entered are placed
// at once. Call SyncTransforms (or set autoSyncTransforms) to see transform moves made since.
class PhysicsWorld final : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    // The rule of queries that pass TriggerRule::UseDefault (default: triggers are hit).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool sync) { autoSyncTransforms_ = sync; }

    // Layer collision matrix, symmetric. Bad layer indexes are ignored (and read as colliding).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    std::uint32_t CollisionMask(int layer) const;

    // Nearest hit of a ray from `origin` along `direction` (normalised here), up to `maxDistance`.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                      std::uint32_t layerMask = kAllLayersMask,
                                      TriggerRule triggers = TriggerRule::UseDefault);
    // Every hit, sorted by distance. The span stays valid until the next query of this world.
    std::span<const RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                           std::uint32_t layerMask = kAllLayersMask,
                                           TriggerRule triggers = TriggerRule::UseDefault);
    // A sphere swept from `origin`; colliders that already overlap the sphere at the origin are not hit,
    // nor those of `ignoredBody` (a caster sweeping out of its own body skips it before any test).
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kMaxQueryDistance,
                                         std::uint32_t layerMask = kAllLayersMask,
                                         TriggerRule triggers = TriggerRule::UseDefault,
                                         const RigidBody* ignoredBody = nullptr);
    // SphereCast's hit without the handles a RaycastHit takes, for a caller that reads it at once.
    std::optional<QueryHit> SphereCastNearest(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, std::uint32_t layerMask,
                                              TriggerRule triggers, const RigidBody* ignoredBody);
    std::span<const RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                              float maxDistance = kMaxQueryDistance,
                                              std::uint32_t layerMask = kAllLayersMask,
                                              TriggerRule triggers = TriggerRule::UseDefault,
                                              const RigidBody* ignoredBody = nullptr);
    // Colliders overlapping (or touching) a box, in registration order. Valid until the next query.
    std::span<Collider* const> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = math::Identity(),
                                          std::uint32_t layerMask = kAllLayersMask,
                                          TriggerRule triggers = TriggerRule::UseDefault);

    // Places every collider and body at its transform's current pose now.
    void SyncTransforms();

    void OnPhysicsStep(double fixedDeltaTime) override;
    void OnComponentsChanged(Component& component) override;

    // For the vehicle layer: the Bullet world, to add actions that run inside each step.
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    static constexpr float kMaxQueryDistance = 1.0e5f;

  private:
    friend class Collider;
    friend class RigidBody;

    // A pair of colliders touching in a step, keyed by the proxies' ids (smaller first).
    struct PairKey {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        PairKey key;
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        bool trigger = false;
        bool dead = false;
    };
    // One manifold's worth of contact, copied out of Bullet before any callback runs.
    struct ContactRecord {
        Pair pair;
        std::size_t firstPoint = 0;  // in points_; normals point from b toward a
        std::size_t pointCount = 0;
        Vec3 impulseOnA{};
    };
    enum class Phase { Enter, Stay, Exit };

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void MarkCollidersBelow(const Transform& root);
    // A parked record is freed with its component.
    void DropParked(Collider& collider);
    void DropParked(RigidBody& body);
    void ApplyBodySettings(RigidBody& body);

    void UpdateTopology();
    BodyProxy* FindOwner(const Collider& collider) const;
    void PlaceCollider(ColliderProxy& proxy, const btTransform& pose, bool beforeStep);
    void PrepareFirstPlacement(ColliderProxy& proxy);
    void PrepareFirstPlacement(BodyProxy& proxy);
    // Room for one more object in Bullet's world, taken now.
    void KeepWorldRoom();
    void UpdateShape(ColliderProxy& proxy);
    void RebuildCollider(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& proxy);
    void DetachFromWorld(ColliderProxy& proxy);
    void DetachFromWorld(BodyProxy& proxy);
    void TeleportBody(BodyProxy& proxy);
    // A static collider watches its transform (see ColliderProxy); the others do not.
    void Watch(ColliderProxy& proxy, bool watch);
    void SyncMoved(double fixedDeltaTime);
    void SyncCollider(ColliderProxy& proxy, bool sceneChanged, bool beforeStep);
    // A collider with an object of its own whose transform moved in the world.
    void SyncMovedCollider(ColliderProxy& proxy, bool sceneChanged, bool beforeStep);
    void MarkChanged(ColliderProxy& proxy);
    // A trigger riding a body is placed as the body's pose times an offset kept from its last placement
    // through the transform chain, while the transforms between them stay the same: the body's Bullet
    // pose, or for a body that game code moved, the pose this sync teleports it to. False when the
    // offset does not hold (the chain places the trigger then, and KeepRide makes the offset anew).
    bool Ride(ColliderProxy& proxy, bool beforeStep);
    bool RideMovedBody(ColliderProxy& proxy, bool beforeStep);
    void PlaceRider(ColliderProxy& proxy, const btTransform& bodyPose, bool beforeStep);
    void KeepRide(ColliderProxy& proxy);
    void WriteBack();
    void GatherContacts();
    void DispatchContacts();
    void Dispatch(Phase phase, const Pair& pair, const ContactRecord* records, std::size_t recordCount);
    void DispatchSide(Phase phase, ColliderProxy& self, ColliderProxy& other, bool selfIsA, const Pair& pair,
                      const ContactRecord* records, std::size_t recordCount);
    void MarkPairsDead(const ColliderProxy& proxy);
    // The contact points of the side being dispatched, for Collision::contacts().
    void GatherPoints(std::vector<ContactPoint>& out) const;
    friend struct Collision;
    bool HitsTriggers(TriggerRule triggers) const;
    void PrepareQuery();
    // A sphere sweep: the nearest hit, or with `all` every hit into hits_ (and none returned).
    std::optional<QueryHit> Sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                  std::uint32_t layerMask, TriggerRule triggers, const RigidBody* ignoredBody,
                                  bool all);
    void SortHits();
    // Who hears of a trigger pair with a collider's own object, or with a body.
    void Hear(ColliderProxy& proxy);
    void Hear(BodyProxy& proxy);
    void AddListeners(TriggerHearing& hearing, const GameObject* object);
    std::uint32_t CarriedBy(const Transform& root) const;
    // The subject's bit, given on first sight; 0 when all bits are taken (its listeners then hear all).
    std::uint32_t SubjectBit(const ContactSubject& subject);
    void ConfigureBody(BodyProxy& proxy);
    void AddBodyToWorld(BodyProxy& proxy);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;  // the sweeps read its entries' boxes
    std::unique_ptr<SolverWithRoom> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btSphereShape> castSphere_;
    std::unique_ptr<btBoxShape> overlapShape_;
    std::unique_ptr<btCollisionObject> overlapObject_;
    std::unique_ptr<btSphereShape> placeholderShape_;  // shape of a body without colliders

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    bool autoSyncTransforms_ = false;
    std::array<std::uint32_t, LayerTable::kLayerCount> layerMasks_;
    std::vector<const ContactSubject*> subjects_;  // bit i: subjects_[i]

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    // Records of components that left the world, kept with their Bullet objects for their return.
    std::vector<std::unique_ptr<ColliderProxy>> parkedColliders_;
    std::vector<std::unique_ptr<BodyProxy>> parkedBodies_;
    std::uint64_t nextId_ = 1;
    bool topologyChanged_ = false;
    std::uint64_t syncedSceneChanges_ = 0;  // Engine::SceneChanges at the last sync
    // What a sync looks at while the scene stays the same: the static colliders whose transforms
    // moved since, and, in registration order, the colliders of bodies that may move any step.
    std::vector<ColliderProxy*> movedColliders_;
    std::vector<ColliderProxy*> everyStep_;

    // Reused between steps so that a steady state allocates nothing.
    std::vector<ContactRecord> records_;
    std::vector<ContactPoint> points_;
    std::vector<Pair> pairs_;      // touching after the last step, sorted by key
    std::vector<Pair> nextPairs_;  // being built in this step
    Collision collision_;
    struct PointSource {
        const ContactRecord* records = nullptr;
        std::size_t recordCount = 0;
        bool selfIsA = true;
    } pointSource_;
    std::vector<RaycastHit> hits_;
    SweepCandidates sweepCandidates_;
    std::vector<Collider*> overlaps_;
    bool dispatching_ = false;
};

}  // namespace platform
