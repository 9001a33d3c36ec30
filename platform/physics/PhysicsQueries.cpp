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
    std::uint32_t layerMask = kAllLayersMask;
    bool hitTriggers = true;
    const BodyProxy* ignoredBody = nullptr;
};

bool Passes(const ColliderProxy* proxy, const QueryFilter& filter) {
    if (proxy == nullptr) return false;
    if (filter.ignoredBody != nullptr && proxy->body == filter.ignoredBody) return false;
    if ((LayerTable::MaskOf(proxy->collider->gameObject().layer()) & filter.layerMask) == 0) return false;
    return filter.hitTriggers || !proxy->collider->isTrigger();
}

// Whether a broadphase entry holds any collider that can pass the query's filter; the others are
// skipped before Bullet's narrowphase, which is where queries spend their time.
bool MayPass(const btBroadphaseProxy* entry, const QueryFilter& filter) {
    const auto* object =
        entry != nullptr ? static_cast<const btCollisionObject*>(entry->m_clientObject) : nullptr;
    if (object == nullptr || object->getUserPointer() == nullptr) return false;
    if (object->getUserIndex() == kColliderObject) {
        return Passes(static_cast<const ColliderProxy*>(object->getUserPointer()), filter);
    }
    if (object->getUserIndex() != kBodyObject) return false;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    return std::any_of(body->colliders.begin(), body->colliders.end(),
                       [&](const ColliderProxy* collider) { return Passes(collider, filter); });
}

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
    return Resolve(object, shape != nullptr ? shape->m_triangleIndex : -1);
}

btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    return inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
}

// Keeps a query hit: every one for the "all" queries, else only the nearest so far. Returns the
// fraction below which Bullet should go on looking.
btScalar Record(std::vector<RaycastHit>& out, bool all, RaycastHit hit, btScalar fraction,
                btScalar& closest) {
    if (all) {
        out.push_back(std::move(hit));
        return closest;
    }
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

// Where a swept sphere first touches a shape, as a fraction of the sweep.
struct SweepContact {
    btScalar fraction = 0.0f;
    btVector3 normal;  // world, from the shape toward the sphere
    btVector3 point;   // world, on the shape's surface
};

// The sphere swept along `motion` against a box as Bullet's convex cast meets it, in closed form. Bullet
// sees the box as its core (half extents without margin) rounded by its margin and the sphere as a point
// rounded by its radius, so the gap between them is the distance from the sphere's centre to the core
// box less both roundings. Its cast advances the sphere by the gap over the speed of approach along the
// normal at the nearest points (never past the box), until the gap is within a millimetre; this does
// the same with the exact distance where Bullet runs GJK, so it lands where Bullet's cast lands: on the
// face at once, around an edge or corner in a few steps. Empty when the sphere starts within that
// millimetre of the box (or inside it), moves away from it, or passes it by.
std::optional<SweepContact> SweepSphereAgainstBox(const btVector3& from, const btVector3& motion,
                                                  btScalar radius, const btBoxShape& box,
                                                  const btTransform& pose) {
    constexpr btScalar kTouchingGap = 0.001f;
    constexpr int kMaxSteps = 64;
    const btMatrix3x3& basis = pose.getBasis();
    // In the box's own axes (a vector times a basis is the transposed product).
    const btVector3 start = (from - pose.getOrigin()) * basis;
    const btVector3 travel = motion * basis;
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    const btScalar rounding = radius + box.getMargin();

    btScalar fraction = 0.0f;
    btVector3 nearest;
    btVector3 normal;
    btScalar gap = 0.0f;
    // Nearest point of the core, normal and gap for the sphere's centre at `fraction`; false when the
    // centre is inside the core.
    const auto measure = [&] {
        const btVector3 centre = start + travel * fraction;
        nearest = centre;
        nearest.setMax(-core);
        nearest.setMin(core);
        const btVector3 offset = centre - nearest;
        const btScalar length = offset.length();
        if (!(length > 0.0f)) return false;
        normal = offset / length;
        gap = length - rounding;
        return true;
    };
    if (!measure() || !(gap > kTouchingGap)) return std::nullopt;
    for (int step = 0; gap > kTouchingGap; ++step) {
        const btScalar approach = -travel.dot(normal);
        if (step == kMaxSteps || approach <= SIMD_EPSILON) return std::nullopt;
        const btScalar next = fraction + gap / approach;
        if (next > 1.0f || next <= fraction) return std::nullopt;
        fraction = next;
        if (!measure()) return std::nullopt;
    }
    return SweepContact{fraction, basis * normal, pose * (nearest + normal * box.getMargin())};
}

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

// Sweeps the sphere against each shape that Bullet's convex sweep would test, in the same order, and
// that may pass the filter (each child of a body's compound on its own). Bullet walks its broadphase
// along the sweep's line; asking it for the entries in the box around the whole sweep costs less, and
// those whose boxes the line misses (beside a slanted sweep) are left out again here.
class SweepCollector final : public btBroadphaseAabbCallback {
  public:
    SweepCollector(std::vector<RaycastHit>& out, bool all, QueryFilter filter, const btSphereShape& sphere,
                   const btVector3& from, const btVector3& to, float length)
        : out_(out),
          all_(all),
          filter_(filter),
          sphere_(sphere),
          from_(from),
          to_(to),
          motion_(to - from),
          reach_(sphere.getRadius(), sphere.getRadius(), sphere.getRadius()),
          length_(length) {
        // As Bullet's sweep has it: a sweep too short for floats goes nowhere.
        const btVector3 direction = motion_.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : motion_.normalized();
        for (int axis = 0; axis < 3; ++axis) {
            inverseDirection_[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            signs_[axis] = inverseDirection_[axis] < 0.0f;
        }
        lineLength_ = direction.dot(motion_);
    }

    // The box around the whole sweep, sphere included.
    void SweptBox(btVector3& low, btVector3& high) const {
        low = from_;
        low.setMin(to_);
        high = from_;
        high.setMax(to_);
        low -= reach_;
        high += reach_;
    }

    bool process(const btBroadphaseProxy* entry) override {
        if (!MayPass(entry, filter_) || !OnSweepLine(*entry)) return true;
        const auto& object = *static_cast<const btCollisionObject*>(entry->m_clientObject);
        const btCollisionShape& shape = *object.getCollisionShape();
        if (!shape.isCompound()) {
            Sweep(object, -1, shape, object.getWorldTransform());
            return true;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            Sweep(object, child, *compound.getChildShape(child),
                  object.getWorldTransform() * compound.getChildTransform(child));
        }
        return true;
    }

  private:
    // Bullet's own test of a broadphase entry against a sweep: the line through the entry's box (as
    // the world's tree broadphase keeps it, with its margins) grown by the sphere's box.
    bool OnSweepLine(const btBroadphaseProxy& entry) const {
        const btDbvtVolume& volume = static_cast<const btDbvtProxy&>(entry).leaf->volume;
        const btVector3 bounds[2] = {volume.Mins() - reach_, volume.Maxs() + reach_};
        btScalar entering = 1.0f;
        return btRayAabb2(from_, inverseDirection_, signs_, bounds, entering, 0.0f, lineLength_);
    }

    void Sweep(const btCollisionObject& object, int child, const btCollisionShape& shape,
               const btTransform& pose) {
        const ColliderProxy* proxy = Resolve(&object, child);
        if (!Passes(proxy, filter_)) return;
        const std::optional<SweepContact> contact =
            shape.getShapeType() == BOX_SHAPE_PROXYTYPE
                ? SweepSphereAgainstBox(from_, motion_, sphere_.getRadius(),
                                        static_cast<const btBoxShape&>(shape), pose)
                : GeneralSweep(sphere_, from_, to_, closest_).Cast(object, shape, pose);
        // Of equally near hits the first one met stays, as in Bullet's sweep.
        if (!contact || !(contact->fraction < closest_)) return;
        Record(out_, all_,
               MakeHit(*proxy, ToVec3(contact->point), ToVec3(contact->normal), length_ * contact->fraction),
               contact->fraction, closest_);
    }

    std::vector<RaycastHit>& out_;
    bool all_;
    QueryFilter filter_;
    const btSphereShape& sphere_;
    btVector3 from_;
    btVector3 to_;
    btVector3 motion_;
    btVector3 reach_;
    btVector3 inverseDirection_;
    unsigned int signs_[3] = {};
    btScalar lineLength_ = 0.0f;
    float length_;
    btScalar closest_ = 1.0f;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(std::vector<Collider*>& out, const btCollisionObject* query, QueryFilter filter)
        : out_(out), query_(query), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, filter_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const bool firstIsQuery = first->getCollisionObject() == query_;
        const ColliderProxy* proxy = firstIsQuery ? Resolve(second->getCollisionObject(), secondIndex)
                                                  : Resolve(first->getCollisionObject(), firstIndex);
        if (!Passes(proxy, filter_)) return 0.0f;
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
    return triggers == TriggerRule::Collide || (triggers == TriggerRule::UseDefault && queriesHitTriggers_);
}

void PhysicsWorld::PrepareQuery() {
    if (autoSyncTransforms_) {
        SyncMoved(0.0);
    } else {
        UpdateTopology();
    }
    hits_.clear();
}

void PhysicsWorld::SortHits() {
    std::sort(hits_.begin(), hits_.end(), [](const RaycastHit& left, const RaycastHit& right) {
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
    SortHits();
    return hits_;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerRule triggers, const RigidBody* ignoredBody) {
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
                         std::uint32_t layerMask, TriggerRule triggers, const RigidBody* ignoredBody,
                         bool all) {
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (!(length > 0.0f) || !(radius > 0.0f) || glm::length(direction) == 0.0f) return;
    const Vec3 delta = glm::normalize(direction) * length;
    castSphere_->setUnscaledRadius(radius);
    const BodyProxy* ignored = ignoredBody != nullptr ? ignoredBody->proxy_ : nullptr;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + delta);
    SweepCollector collector(hits_, all, {layerMask, HitsTriggers(triggers), ignored}, *castSphere_, from, to,
                             length);
    btVector3 low;
    btVector3 high;
    collector.SweptBox(low, high);
    broadphase_->aabbTest(low, high, collector);
}

std::span<Collider* const> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                    std::uint32_t layerMask, TriggerRule triggers) {
    PrepareQuery();
    overlaps_.clear();
    const Vec3 half = glm::abs(halfExtents);
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return {};
    overlapShape_->setLocalScaling(ToBullet(half));
    overlapObject_->setWorldTransform(Pose(center, orientation));
    OverlapCollector collector(overlaps_, overlapObject_.get(), {layerMask, HitsTriggers(triggers)});
    world_->contactTest(overlapObject_.get(), collector);
    std::sort(overlaps_.begin(), overlaps_.end(), [](const Collider* left, const Collider* right) {
        return left->proxy_->id < right->proxy_->id;
    });
    return overlaps_;
}

}  // namespace platform
