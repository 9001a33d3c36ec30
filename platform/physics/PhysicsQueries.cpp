// The world's queries: rays, sphere sweeps and box overlaps.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BroadphaseRay.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereSweep.h"

#include <algorithm>

namespace platform {

using bullet::Pose;
using bullet::SweepContact;
using bullet::SweepLine;
using bullet::SweepSphereAgainstBox;
using bullet::ToBullet;
using bullet::ToVec3;

namespace {

// Which colliders a query may hit: by layer, by the trigger rule, and not those of an ignored body.
struct QueryFilter {
    // Tested against the layer of the collider's own object, so one part of a body can pass while
    // another does not.
    std::uint32_t layerMask = kAllLayersMask;
    bool hitTriggers = true;
    // Null ignores nothing. Otherwise the body's solid parts and its triggers are both skipped,
    // because the record's `body` link is set for both kinds.
    const BodyProxy* ignoredBody = nullptr;
};

bool Passes(const ColliderProxy* proxy, const QueryFilter& filter) {
    // Resolve gives null for a body without colliders, so this test has to come before any use of
    // the record.
    if (proxy == nullptr) return false;
    if (filter.ignoredBody != nullptr && proxy->body == filter.ignoredBody) return false;
    // The layer is read from the game object now, not from the record's copy. A layer whose mask
    // is 0 never passes, even with every bit set in the query's mask.
    if ((LayerTable::MaskOf(proxy->collider->gameObject().layer()) & filter.layerMask) == 0) return false;
    return filter.hitTriggers || !proxy->collider->isTrigger();
}

// Whether a broadphase entry holds any collider that can pass the query's filter; the others are
// skipped before Bullet's narrowphase, which is where queries spend their time.
bool MayPass(const btBroadphaseProxy* entry, const QueryFilter& filter) {
    const auto* object =
        entry != nullptr ? static_cast<const btCollisionObject*>(entry->m_clientObject) : nullptr;
    // Entries without a record behind them cannot be named as a hit, so they are left out here.
    if (object == nullptr || object->getUserPointer() == nullptr) return false;
    if (object->getUserIndex() == kColliderObject) {
        return Passes(static_cast<const ColliderProxy*>(object->getUserPointer()), filter);
    }
    if (object->getUserIndex() != kBodyObject) return false;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    // One passing part is enough to let the whole body through; addSingleResult then filters the
    // exact part that was hit. A body with no solid colliders gives false. Its triggers are
    // separate entries and take the branch above.
    return std::any_of(body->colliders.begin(), body->colliders.end(),
                       [&](const ColliderProxy* collider) { return Passes(collider, filter); });
}

QueryHit HitOn(const ColliderProxy& proxy, Vec3 point, Vec3 normal, float distance) {
    return {proxy.collider, proxy.body != nullptr ? proxy.body->rigidBody : nullptr, point, normal, distance};
}

// The hit with handles to what it names.
RaycastHit MakeHit(const QueryHit& hit) {
    return {hit.collider, hit.rigidBody, &hit.collider->gameObject(), hit.point, hit.normal, hit.distance};
}

// The collider a ray or sweep result names (a body's compound child by its shape index).
const ColliderProxy* ResolveHit(const btCollisionObject* object,
                                const btCollisionWorld::LocalShapeInfo* shape) {
    // Bullet puts the index of a compound's child in m_triangleIndex. A body that uses its single
    // collider's shape directly reports no shape info; -1 then makes Resolve fall back to the
    // first collider, which is the only one.
    return Resolve(object, shape != nullptr ? shape->m_triangleIndex : -1);
}

btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    // A local normal needs the object's rotation only, since a direction has no position.
    return inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
}

// Keeps a query hit: every one for the "all" queries, else only the nearest so far. Returns the
// fraction below which Bullet should go on looking.
btScalar Record(std::vector<RaycastHit>& out, bool all, RaycastHit hit, btScalar fraction,
                btScalar& closest) {
    // In "all" mode `closest` stays as it was, so the search is never shortened and farther hits
    // still arrive.
    if (all) {
        out.push_back(std::move(hit));
        return closest;
    }
    // `closest` is the callback's own m_closestHitFraction, and Bullet reports just the hits below
    // it. That is why no comparison is made here: after a hit at 0.6, one at 0.3 replaces it,
    // while one at 0.8 is not reported.
    closest = fraction;
    if (out.empty()) {
        out.push_back(std::move(hit));
    } else {
        out.front() = std::move(hit);
    }
    return fraction;
}

// Filters per collider (a body's children may sit on other layers than the body), so Bullet's own
// group test is bypassed.
class RayCollector final : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(std::vector<RaycastHit>& out, bool all, QueryFilter filter, Vec3 from, Vec3 delta)
        : out_(out), all_(all), filter_(filter), from_(from), delta_(delta) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderProxy* proxy = ResolveHit(result.m_collisionObject, result.m_localShapeInfo);
        if (!Passes(proxy, filter_)) return m_closestHitFraction;
        const btVector3 normal =
            WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const float fraction = result.m_hitFraction;
        if (!all_) m_collisionObject = result.m_collisionObject;
        return Record(
            out_, all_,
            MakeHit(HitOn(*proxy, from_ + delta_ * fraction, ToVec3(normal), glm::length(delta_) * fraction)),
            fraction, m_closestHitFraction);
    }

  private:
    std::vector<RaycastHit>& out_;
    bool all_;
    QueryFilter filter_;
    Vec3 from_;
    Vec3 delta_;
};

// The sphere swept against any other shape by Bullet's own cast.
class GeneralSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    GeneralSweep(const btSphereShape& sphere, const btVector3& from, const btVector3& to, btScalar closest)
        : sphere_(sphere), from_(btQuaternion::getIdentity(), from), to_(btQuaternion::getIdentity(), to) {
        m_closestHitFraction = closest;
    }

    std::optional<SweepContact> Cast(const btCollisionObject& object, const btCollisionShape& shape,
                                     const btTransform& pose) {
        btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, const_cast<btCollisionObject*>(&object),
                                            &shape, pose, *this, 0.0f);
        return contact_;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // As for boxes, a shape that already overlaps the sphere at the start is no hit.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        contact_ = SweepContact{
            result.m_hitFraction,
            WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
            result.m_hitPointLocal};
        return m_closestHitFraction;
    }

  private:
    const btSphereShape& sphere_;
    btTransform from_;
    btTransform to_;
    std::optional<SweepContact> contact_;
};

// Calls `function(child, shape, offset)` for each shape of a world object that Bullet's convex sweep
// tests on its own: the object's shape (child -1, no offset), or each child of its compound with the
// child's pose in the compound.
template <typename Function>
void ForEachShape(const btCollisionObject& object, Function&& function) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
        function(-1, shape, nullptr);
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int child = 0; child < compound.getNumChildShapes(); ++child)
        function(child, *compound.getChildShape(child), &compound.getChildTransform(child));
}

// Whether every coordinate of a box is a finite number, in one test: a finite number less itself is
// zero, an infinite one or no number less itself is no number.
bool Finite(const btVector3& low, const btVector3& high) {
    const btScalar zero = (low.x() - low.x()) + (low.y() - low.y()) + (low.z() - low.z()) +
                          (high.x() - high.x()) + (high.y() - high.y()) + (high.z() - high.z());
    return zero == 0.0f;
}

// Sweeps the sphere against each shape that Bullet's convex sweep would test and that passes the
// filter: for the nearest hit, or for every hit into `out` when `kAll`. Bullet walks its broadphase
// along the sweep's line; the entries in the box around the whole sweep cost less to find, and those
// whose boxes the line misses (beside a slanted sweep) are left out again here.
template <bool kAll>
class SweepCollector final : public btBroadphaseAabbCallback {
  public:
    // The sphere shape is given its radius only for Bullet's own cast of a shape that is no box.
    SweepCollector(std::vector<RaycastHit>& out, QueryFilter filter, btSphereShape& sphere, btScalar radius,
                   const btVector3& from, const btVector3& to, float length)
        : out_(out),
          filter_(filter),
          sphere_(sphere),
          radius_(radius),
          line_(from, to, radius),
          length_(length) {}

    // An entry of the broadphase's walk in the sweep's box: it and each of its shapes still to be
    // filtered.
    bool process(const btBroadphaseProxy* entry) override {
        if (!MayPass(entry, filter_) || !line_.Meets(*entry)) return true;
        const auto& object = *static_cast<const btCollisionObject*>(entry->m_clientObject);
        const btTransform& pose = object.getWorldTransform();
        ForEachShape(object, [&](int child, const btCollisionShape& shape, const btTransform* offset) {
            const ColliderProxy* proxy = Resolve(&object, child);
            if (!Passes(proxy, filter_)) return;
            Sweep(*proxy, object, shape, offset != nullptr ? pose * *offset : pose);
        });
        return true;
    }

    // Sweeps the listed entries whose boxes overlap the sweep's (those Bullet's walk would give, as its
    // tree tests them) but the ignored body's. Taken from the list they come in another order, which
    // decides only between equally near hits or for Bullet's own cast: false when the sweep must then be
    // made again in the walk's order (and when the sweep's box is no box).
    bool SweepListed(const SweepCandidates& listed) {
        btVector3 low;
        btVector3 high;
        line_.SweptBox(low, high);
        if (!Finite(low, high)) return false;
        const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
        const BodyProxy* ignored = filter_.ignoredBody;
        for (const SweepCandidates::Entry& candidate : listed.entries) {
            // Most entries lie beside or far along the sweep: their boxes are tested first.
            if (!Intersect(candidate.entry->leaf->volume, bounds)) continue;
            if (ignored == nullptr || candidate.body != ignored) Visit(candidate, listed.shapes.data());
        }
        return !found_.tied && !found_.castByBullet;
    }

    // Sweeps anew, the entries in the order of the broadphase's walk.
    void SweepWalked(btDbvtBroadphase& broadphase) {
        out_.clear();
        found_ = {};
        btVector3 low;
        btVector3 high;
        line_.SweptBox(low, high);
        broadphase.aabbTest(low, high, *this);
    }

    // The nearest hit (every hit went to `out` as it was found when all are asked for).
    std::optional<QueryHit> Nearest() const {
        if (found_.nearest == nullptr) return std::nullopt;
        return Hit(*found_.nearest, found_.contact);
    }

  private:
    // A listed entry in the sweep's box: its listed shapes passed the filter. Out of the scan's loop,
    // which then keeps what it reads for every entry at hand instead of saving it around each visit;
    // with the line test and the sweeps inlined, it keeps what it reads for them at hand too.
    [[gnu::noinline, gnu::flatten]] void Visit(const SweepCandidates::Entry& candidate,
                                               const SweepCandidates::Shape* shapes) {
        if (!line_.Meets(*candidate.entry)) return;
        const btCollisionObject& object = *candidate.object;
        const btTransform& pose = object.getWorldTransform();
        for (std::uint32_t index = candidate.firstShape; index != candidate.endShape; ++index) {
            const SweepCandidates::Shape& listed = shapes[index];
            if (listed.offset == nullptr) {
                Sweep(*listed.proxy, object, *listed.shape, pose);
            } else {
                Sweep(*listed.proxy, object, *listed.shape, pose * *listed.offset);
            }
        }
    }

    void Sweep(const ColliderProxy& proxy, const btCollisionObject& object, const btCollisionShape& shape,
               const btTransform& pose) {
        if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
            SweepByBullet(proxy, object, shape, pose);
            return;
        }
        const std::optional<SweepContact> contact = SweepSphereAgainstBox(
            line_.from(), line_.motion(), radius_, static_cast<const btBoxShape&>(shape), pose);
        if (contact) Keep(proxy, *contact);
    }

    // A shape that is no box, by Bullet's own cast.
    void SweepByBullet(const ColliderProxy& proxy, const btCollisionObject& object,
                       const btCollisionShape& shape, const btTransform& pose) {
        sphere_.setUnscaledRadius(radius_);
        const std::optional<SweepContact> contact =
            GeneralSweep(sphere_, line_.from(), line_.to(), found_.closest).Cast(object, shape, pose);
        if (!contact) return;
        if (!kAll) found_.castByBullet = true;
        Keep(proxy, *contact);
    }

    // A contact found: every one is a hit when all are asked for, else the nearest so far is kept.
    void Keep(const ColliderProxy& proxy, const SweepContact& contact) {
        if constexpr (kAll) {
            if (contact.fraction < found_.closest) out_.push_back(MakeHit(Hit(proxy, contact)));
            return;
        }
        if (found_.nearest != nullptr && contact.fraction == found_.closest) found_.tied = true;
        if (!(contact.fraction < found_.closest)) return;
        found_.closest = contact.fraction;
        found_.tied = false;
        found_.nearest = &proxy;
        found_.contact = contact;
    }

    QueryHit Hit(const ColliderProxy& proxy, const SweepContact& contact) const {
        return HitOn(proxy, ToVec3(contact.point), ToVec3(contact.normal), length_ * contact.fraction);
    }

    std::vector<RaycastHit>& out_;
    QueryFilter filter_;
    btSphereShape& sphere_;
    btScalar radius_;
    SweepLine line_;
    float length_;
    // The nearest hit so far, and whether it depends on the order the entries came in: when two hits
    // are equally near (the first one met stays, as in Bullet's sweep), or when a shape went through
    // Bullet's own cast, which is told how near the nearest hit so far is.
    struct Found {
        btScalar closest = 1.0f;
        const ColliderProxy* nearest = nullptr;
        SweepContact contact;
        bool tied = false;
        bool castByBullet = false;
    } found_;
};

// The body a world object is or moves with (null for a static collider).
const BodyProxy* BodyOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject) return static_cast<const BodyProxy*>(object.getUserPointer());
    return static_cast<const ColliderProxy*>(object.getUserPointer())->body;
}

// Lists the world's objects and shapes that pass a sweep's filter but for its ignored body. Out of
// line: the list holds from one sweep to the next.
[[gnu::noinline]] void ListCandidates(SweepCandidates& kept, const btCollisionWorld& world,
                                      const btDbvtBroadphase& broadphase, const QueryFilter& filter,
                                      std::uint64_t sceneChanges) {
    kept.entries.clear();
    kept.shapes.clear();
    const QueryFilter anyBody{filter.layerMask, filter.hitTriggers, nullptr};
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int index = 0; index < objects.size(); ++index) {
        const btCollisionObject& object = *objects[index];
        const btBroadphaseProxy* entry = object.getBroadphaseHandle();
        if (!MayPass(entry, anyBody)) continue;
        const auto first = static_cast<std::uint32_t>(kept.shapes.size());
        ForEachShape(object, [&](int child, const btCollisionShape& shape, const btTransform* offset) {
            const ColliderProxy* proxy = Resolve(&object, child);
            if (Passes(proxy, anyBody)) kept.shapes.push_back({proxy, &shape, offset});
        });
        const auto end = static_cast<std::uint32_t>(kept.shapes.size());
        if (end != first)
            kept.entries.push_back(
                {static_cast<const btDbvtProxy*>(entry), &object, BodyOf(object), first, end});
    }
    kept.layerMask = filter.layerMask;
    kept.hitTriggers = filter.hitTriggers;
    kept.objectCount = world.getNumCollisionObjects();
    kept.lastObjectNumber = broadphase.m_gid;
    kept.sceneChanges = sceneChanges;
}

// The kept list, listed anew when the filter, the world's objects or a layer changed since it was
// last listed. Inline: every sweep asks.
[[gnu::always_inline]] inline const SweepCandidates& Candidates(SweepCandidates& kept,
                                                                const btCollisionWorld& world,
                                                                const btDbvtBroadphase& broadphase,
                                                                const QueryFilter& filter) {
    const std::uint64_t sceneChanges = Engine::Current().SceneChanges();
    if (kept.layerMask != filter.layerMask || kept.hitTriggers != filter.hitTriggers ||
        kept.objectCount != world.getNumCollisionObjects() || kept.lastObjectNumber != broadphase.m_gid ||
        kept.sceneChanges != sceneChanges) {
        ListCandidates(kept, world, broadphase, filter, sceneChanges);
    }
    return kept;
}

// Turns contact points into a list of distinct colliders. Bullet calls addSingleResult once per
// point, so a single collider may come in several times.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(std::vector<Collider*>& out, const btCollisionObject* query, QueryFilter filter)
        : out_(out), query_(query), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, filter_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        // A positive distance is a gap between the shapes. Zero, a bare touch, counts as an
        // overlap.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The query's box can come in as either side of the contact, so the other side is found by
        // comparing with it.
        const bool firstIsQuery = first->getCollisionObject() == query_;
        const ColliderProxy* proxy = firstIsQuery ? Resolve(second->getCollisionObject(), secondIndex)
                                                  : Resolve(first->getCollisionObject(), firstIndex);
        if (!Passes(proxy, filter_)) return 0.0f;
        // A box resting on a face can give several points for one collider; the search keeps it to
        // one entry.
        if (std::find(out_.begin(), out_.end(), proxy->collider) == out_.end())
            out_.push_back(proxy->collider);
        return 0.0f;
    }

  private:
    std::vector<Collider*>& out_;
    const btCollisionObject* query_;
    QueryFilter filter_;
};

}  // namespace

bool PhysicsWorld::HitsTriggers(TriggerRule triggers) const {
    // Without branches: every query asks.
    return (triggers == TriggerRule::Collide) | ((triggers == TriggerRule::UseDefault) & queriesHitTriggers_);
}

// Inline: every query starts here, and only this file's queries do.
[[gnu::always_inline]] inline void PhysicsWorld::PrepareQuery() {
    if (autoSyncTransforms_) {
        SyncMoved(0.0);
    } else if (topologyChanged_) {
        UpdateTopology();
    }
    hits_.clear();
}

void PhysicsWorld::SortHits() {
    std::sort(hits_.begin(), hits_.end(), [](const RaycastHit& left, const RaycastHit& right) {
        // Equal distances fall through to the registration id, which keeps the order independent
        // of how Bullet walks its tree.
        if (left.distance != right.distance) return left.distance < right.distance;
        return left.collider->proxy_->id < right.collider->proxy_->id;
    });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerRule triggers) {
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (!(length > 0.0f) || glm::length(direction) == 0.0f) return std::nullopt;
    const Vec3 delta = glm::normalize(direction) * length;
    RayCollector collector(hits_, false, {layerMask, HitsTriggers(triggers)}, origin, delta);
    bullet::BroadphaseRay(ToBullet(origin), ToBullet(origin + delta), collector).Walk(*broadphase_);
    if (hits_.empty()) return std::nullopt;
    return hits_.front();
}

std::span<const RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                     std::uint32_t layerMask, TriggerRule triggers) {
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (!(length > 0.0f) || glm::length(direction) == 0.0f) return {};
    const Vec3 delta = glm::normalize(direction) * length;
    RayCollector collector(hits_, true, {layerMask, HitsTriggers(triggers)}, origin, delta);
    bullet::BroadphaseRay(ToBullet(origin), ToBullet(origin + delta), collector).Walk(*broadphase_);
    SortHits();
    return hits_;
}

// Inline: the traffic's casts, one per car and step, come through here.
[[gnu::always_inline]] inline std::optional<QueryHit> PhysicsWorld::Sweep(
    const Vec3& origin, float radius, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
    TriggerRule triggers, const RigidBody* ignoredBody, bool all) {
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const float directionLength = glm::length(direction);
    if (!(length > 0.0f) || !(radius > 0.0f) || directionLength == 0.0f) return std::nullopt;
    const BodyProxy* ignored = ignoredBody != nullptr ? ignoredBody->proxy_ : nullptr;
    const QueryFilter filter{layerMask, HitsTriggers(triggers), ignored};
    const SweepCandidates& listed = Candidates(sweepCandidates_, *world_, *broadphase_, filter);
    // glm::normalize, with the length already at hand.
    const Vec3 delta = direction * (1.0f / directionLength) * length;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + delta);
    if (all) {
        SweepCollector<true> collector(hits_, filter, *castSphere_, radius, from, to, length);
        if (!collector.SweepListed(listed)) collector.SweepWalked(*broadphase_);
        return std::nullopt;
    }
    SweepCollector<false> collector(hits_, filter, *castSphere_, radius, from, to, length);
    if (!collector.SweepListed(listed)) collector.SweepWalked(*broadphase_);
    return collector.Nearest();
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerRule triggers, const RigidBody* ignoredBody) {
    const std::optional<QueryHit> hit =
        Sweep(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody, false);
    if (!hit) return std::nullopt;
    return MakeHit(*hit);
}

std::optional<QueryHit> PhysicsWorld::SphereCastNearest(const Vec3& origin, float radius,
                                                        const Vec3& direction, float maxDistance,
                                                        std::uint32_t layerMask, TriggerRule triggers,
                                                        const RigidBody* ignoredBody) {
    return Sweep(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody, false);
}

std::span<const RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                        float maxDistance, std::uint32_t layerMask,
                                                        TriggerRule triggers, const RigidBody* ignoredBody) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody, true);
    SortHits();
    return hits_;
}

std::span<Collider* const> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                    std::uint32_t layerMask, TriggerRule triggers) {
    PrepareQuery();
    overlaps_.clear();
    // Negative extents count as their positive size; a zero or NaN extent on any axis gives an
    // empty result.
    const Vec3 half = glm::abs(halfExtents);
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return {};
    // The shape is a box with half extents of 1, so the scale is the wanted half extents
    // themselves: (2, 1, 0.5) makes a box of 4 by 2 by 1.
    overlapShape_->setLocalScaling(ToBullet(half));
    overlapObject_->setWorldTransform(Pose(center, orientation));
    OverlapCollector collector(overlaps_, overlapObject_.get(), {layerMask, HitsTriggers(triggers)});
    world_->contactTest(overlapObject_.get(), collector);
    // Sorted by registration order. The returned span views overlaps_, which the next OverlapBox
    // call overwrites.
    std::sort(overlaps_.begin(), overlaps_.end(), [](const Collider* left, const Collider* right) {
        return left->proxy_->id < right->proxy_->id;
    });
    return overlaps_;
}

}  // namespace platform
