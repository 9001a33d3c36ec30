// The world's queries: rays, sphere sweeps and box overlaps.
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace platform {

using bullet::Pose;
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

// The body is reported for its triggers as well as for its solid parts; a static collider gives a
// null rigidBody. The proxy must have a live collider, which Passes has already used by the time
// this runs.
RaycastHit MakeHit(const ColliderProxy& proxy, Vec3 point, Vec3 normal, float distance) {
    RaycastHit hit;
    hit.collider = proxy.collider;
    hit.rigidBody = proxy.body != nullptr ? proxy.body->rigidBody : nullptr;
    hit.gameObject = &proxy.collider->gameObject();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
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

    // A coarse test per broadphase entry. It may let through a body of which just some parts
    // match, so addSingleResult has to filter again.
    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderProxy* proxy = ResolveHit(result.m_collisionObject, result.m_localShapeInfo);
        // The limit is returned unchanged, so a rejected collider does not hide the ones behind
        // it.
        if (!Passes(proxy, filter_)) return m_closestHitFraction;
        const btVector3 normal =
            WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const float fraction = result.m_hitFraction;
        if (!all_) m_collisionObject = result.m_collisionObject;
        // The fraction runs along the whole ray: with a delta of length 50 and a fraction of 0.2,
        // the hit lies at distance 10, at the start plus a fifth of the delta.
        return Record(
            out_, all_,
            MakeHit(*proxy, from_ + delta_ * fraction, ToVec3(normal), glm::length(delta_) * fraction),
            fraction, m_closestHitFraction);
    }

  private:
    std::vector<RaycastHit>& out_;
    bool all_;
    QueryFilter filter_;
    Vec3 from_;
    Vec3 delta_;
};

// Works as RayCollector does, but takes the hit point from Bullet, because a swept sphere touches
// a surface away from its centre's path.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCollector(std::vector<RaycastHit>& out, bool all, QueryFilter filter, float length)
        : out_(out), all_(all), filter_(filter), length_(length) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A shape that already overlaps the sphere at the start is no hit.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const ColliderProxy* proxy = ResolveHit(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!Passes(proxy, filter_)) return m_closestHitFraction;
        const btVector3 normal =
            WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const float fraction = result.m_hitFraction;
        // The distance is how far the sphere's centre travelled, not how far the contact point is
        // from the origin: a sweep of length 20 stopped at fraction 0.25 gives 5.
        return Record(out_, all_,
                      MakeHit(*proxy, ToVec3(result.m_hitPointLocal), ToVec3(normal), length_ * fraction),
                      fraction, m_closestHitFraction);
    }

  private:
    std::vector<RaycastHit>& out_;
    bool all_;
    QueryFilter filter_;
    float length_;
};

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
    // A rule given by the caller wins over the world's default; any rule other than these two
    // leaves triggers out.
    return triggers == TriggerRule::Collide || (triggers == TriggerRule::UseDefault && queriesHitTriggers_);
}

// Has to run first in each query. With automatic syncing, moved transforms are taken over; without
// it, added, removed and changed colliders are still brought up to date, but plain moves stay
// unseen until the next SyncTransforms or step.
void PhysicsWorld::PrepareQuery() {
    if (autoSyncTransforms_) {
        // A time of zero means no step follows, so no drag is applied and moved colliders get
        // their new bounds at once.
        SyncMoved(0.0);
    } else {
        UpdateTopology();
    }
    // The spans returned by RaycastAll and SphereCastAll view this vector, so they hold only until
    // the next query.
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
    // Caps the reach, so an infinite maxDistance still gives Bullet finite end points.
    const float length = std::min(maxDistance, kMaxQueryDistance);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones. A
    // zero direction could not be normalised below.
    if (!(length > 0.0f) || glm::length(direction) == 0.0f) return std::nullopt;
    // The direction may have any length: (0, 0, 2) with a reach of 10 gives a delta of (0, 0, 10).
    const Vec3 delta = glm::normalize(direction) * length;
    RayCollector collector(hits_, false, {layerMask, HitsTriggers(triggers)}, origin, delta);
    world_->rayTest(ToBullet(origin), ToBullet(origin + delta), collector);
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
    world_->rayTest(ToBullet(origin), ToBullet(origin + delta), collector);
    // Bullet reports hits in the order of its tree, not by distance.
    SortHits();
    return hits_;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerRule triggers, const RigidBody* ignoredBody) {
    // When the arguments are unusable Sweep returns early with hits_ empty, which becomes "no hit"
    // here.
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody, false);
    if (hits_.empty()) return std::nullopt;
    return hits_.front();
}

std::span<const RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                        float maxDistance, std::uint32_t layerMask,
                                                        TriggerRule triggers, const RigidBody* ignoredBody) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, ignoredBody, true);
    SortHits();
    return hits_;
}

void PhysicsWorld::Sweep(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, TriggerRule triggers, const RigidBody* ignoredBody, bool all) {
    // Comes before the argument checks because the callers read hits_ afterwards: an early return
    // must leave it empty, not filled by the query before.
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (!(length > 0.0f) || !(radius > 0.0f) || glm::length(direction) == 0.0f) return;
    const Vec3 delta = glm::normalize(direction) * length;
    // One sphere serves all sweeps, so its radius is set anew each time.
    castSphere_->setUnscaledRadius(radius);
    // A body without a live record owns no colliders in the world, so null, which ignores nothing,
    // fits it.
    const BodyProxy* ignored = ignoredBody != nullptr ? ignoredBody->proxy_ : nullptr;
    SweepCollector collector(hits_, all, {layerMask, HitsTriggers(triggers), ignored}, length);
    const btQuaternion identity = btQuaternion::getIdentity();
    world_->convexSweepTest(castSphere_.get(), btTransform(identity, ToBullet(origin)),
                            btTransform(identity, ToBullet(origin + delta)), collector);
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
