#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Bullet's user index tells which proxy its user pointer holds.
constexpr int kColliderObject = 0;
constexpr int kBodyObject = 1;
// Manifold points closer than this count as touching; Bullet keeps points a little beyond contact.
constexpr float kTouchDistance = 0.005f;

btVector3 ToBullet(Vec3 value) {
    return {value.x, value.y, value.z};
}
btQuaternion ToBullet(Quat value) {
    return {value.x, value.y, value.z, value.w};
}
Vec3 ToVec3(const btVector3& value) {
    return {value.x(), value.y(), value.z()};
}
Quat ToQuat(const btQuaternion& value) {
    return {value.w(), value.x(), value.y(), value.z()};
}
btTransform Pose(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Changes whenever any transform up the chain (to `stop`, exclusive) changes or is re-linked: versions
// only grow, and the links are mixed in so that a move to another parent cannot cancel out.
std::uint64_t ChainSignature(const Transform* node, const Transform* stop = nullptr) {
    std::uint64_t signature = 0;
    for (; node != nullptr && node != stop; node = node->parent()) {
        signature = signature * 1000003u + node->version() + reinterpret_cast<std::uintptr_t>(node);
    }
    return signature;
}

Vec3 ColliderWorldCenter(const Collider& collider) {
    return collider.transform().TransformPoint(collider.center());
}

Vec3 AbsScale(Vec3 scale) {
    return glm::abs(scale);
}

int GroupOf(int layer) {
    return static_cast<int>(LayerTable::MaskOf(layer));
}

ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderProxy*>(object->getUserPointer());
    auto* body = static_cast<BodyProxy*>(object->getUserPointer());
    if (body == nullptr || body->colliders.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->colliders.size())
        return body->colliders.front();
    return body->colliders[static_cast<std::size_t>(childIndex)];
}

bool Passes(const ColliderProxy* proxy, std::uint32_t layerMask, bool hitTriggers) {
    if (proxy == nullptr) return false;
    if ((LayerTable::MaskOf(proxy->collider->gameObject().layer()) & layerMask) == 0) return false;
    return hitTriggers || !proxy->collider->isTrigger();
}

// Whether a broadphase entry holds any collider that can pass the query's mask and trigger rule;
// the others are skipped before Bullet's narrowphase, which is where queries spend their time.
bool MayPass(const btBroadphaseProxy* entry, std::uint32_t layerMask, bool hitTriggers) {
    const auto* object =
        entry != nullptr ? static_cast<const btCollisionObject*>(entry->m_clientObject) : nullptr;
    if (object == nullptr || object->getUserPointer() == nullptr) return false;
    if (object->getUserIndex() == kColliderObject) {
        return Passes(static_cast<const ColliderProxy*>(object->getUserPointer()), layerMask, hitTriggers);
    }
    if (object->getUserIndex() != kBodyObject) return false;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    return std::any_of(body->colliders.begin(), body->colliders.end(), [&](const ColliderProxy* collider) {
        return Passes(collider, layerMask, hitTriggers);
    });
}

bool IsDynamic(const BodyProxy* body) {
    return body != nullptr && !body->rigidBody->isKinematic();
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
    RayCollector(std::vector<RaycastHit>& out, bool all, std::uint32_t mask, bool triggers, Vec3 from,
                 Vec3 delta)
        : out_(out), all_(all), mask_(mask), triggers_(triggers), from_(from), delta_(delta) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, mask_, triggers_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ColliderProxy* proxy = ResolveHit(result.m_collisionObject, result.m_localShapeInfo);
        if (!Passes(proxy, mask_, triggers_)) return m_closestHitFraction;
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
    std::uint32_t mask_;
    bool triggers_;
    Vec3 from_;
    Vec3 delta_;
};

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCollector(std::vector<RaycastHit>& out, bool all, std::uint32_t mask, bool triggers, float length)
        : out_(out), all_(all), mask_(mask), triggers_(triggers), length_(length) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, mask_, triggers_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A shape that already overlaps the sphere at the start is no hit.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const ColliderProxy* proxy = ResolveHit(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!Passes(proxy, mask_, triggers_)) return m_closestHitFraction;
        const btVector3 normal =
            WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const float fraction = result.m_hitFraction;
        return Record(out_, all_,
                      MakeHit(*proxy, ToVec3(result.m_hitPointLocal), ToVec3(normal), length_ * fraction),
                      fraction, m_closestHitFraction);
    }

  private:
    std::vector<RaycastHit>& out_;
    bool all_;
    std::uint32_t mask_;
    bool triggers_;
    float length_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(std::vector<Collider*>& out, const btCollisionObject* query, std::uint32_t mask,
                     bool triggers)
        : out_(out), query_(query), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* entry) const override { return MayPass(entry, mask_, triggers_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const bool firstIsQuery = first->getCollisionObject() == query_;
        const ColliderProxy* proxy = firstIsQuery ? Resolve(second->getCollisionObject(), secondIndex)
                                                  : Resolve(first->getCollisionObject(), firstIndex);
        if (!Passes(proxy, mask_, triggers_)) return 0.0f;
        if (std::find(out_.begin(), out_.end(), proxy->collider) == out_.end())
            out_.push_back(proxy->collider);
        return 0.0f;
    }

  private:
    std::vector<Collider*>& out_;
    const btCollisionObject* query_;
    std::uint32_t mask_;
    bool triggers_;
};

}  // namespace

ColliderProxy::~ColliderProxy() = default;
BodyProxy::~BodyProxy() = default;

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      castSphere_(std::make_unique<btSphereShape>(1.0f)),
      overlapShape_(std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f))),
      overlapObject_(std::make_unique<btCollisionObject>()),
      placeholderShape_(std::make_unique<btSphereShape>(0.01f)) {
    layerMasks_.fill(LayerTable::kAllLayers);
    world_->setGravity(ToBullet(gravity_));
    // Static shapes are re-boxed when they move, so only moving bodies need it every step.
    world_->setForceUpdateAllAabbs(false);
    overlapShape_->setMargin(0.0f);
    overlapObject_->setCollisionShape(overlapShape_.get());
    records_.reserve(256);
    points_.reserve(1024);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    collision_.contacts.reserve(16);
    hits_.reserve(64);
    overlaps_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& proxy : colliders_) {
        DetachFromWorld(*proxy);
        proxy->collider->proxy_ = nullptr;
    }
    for (auto& proxy : bodies_) {
        DetachFromWorld(*proxy);
        proxy->rigidBody->proxy_ = nullptr;
    }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBullet(gravity));
    for (auto& proxy : bodies_) ConfigureBody(*proxy);
}

// ---------------------------------------------------------------------------------------------------
// Layers

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    const std::uint32_t bitA = LayerTable::MaskOf(layerA);
    const std::uint32_t bitB = LayerTable::MaskOf(layerB);
    if (bitA == 0 || bitB == 0) return;
    auto set = [collide](std::uint32_t& mask, std::uint32_t bit) {
        mask = collide ? (mask | bit) : (mask & ~bit);
    };
    set(layerMasks_[static_cast<std::size_t>(layerA)], bitB);
    set(layerMasks_[static_cast<std::size_t>(layerB)], bitA);
    // Filters are read when objects enter the world.
    for (auto& proxy : colliders_) proxy->changed = true;
    for (auto& proxy : bodies_) proxy->rebuild = true;
    topologyChanged_ = true;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (LayerTable::MaskOf(layerA) == 0 || LayerTable::MaskOf(layerB) == 0) return true;
    return (layerMasks_[static_cast<std::size_t>(layerA)] & LayerTable::MaskOf(layerB)) != 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return LayerTable::MaskOf(layer) != 0 ? layerMasks_[static_cast<std::size_t>(layer)]
                                          : LayerTable::kAllLayers;
}

// ---------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.proxy_ != nullptr) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->id = nextId_++;
    collider.proxy_ = proxy.get();
    colliders_.push_back(std::move(proxy));
    topologyChanged_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (proxy == nullptr) return;
    MarkPairsDead(*proxy);
    DetachFromWorld(*proxy);
    if (proxy->body != nullptr) proxy->body->rebuild = true;
    collider.proxy_ = nullptr;
    std::erase_if(colliders_, [proxy](const auto& owned) { return owned.get() == proxy; });
    topologyChanged_ = true;
}

void PhysicsWorld::MarkColliderChanged(Collider& collider) {
    if (collider.proxy_ == nullptr) return;
    collider.proxy_->changed = true;
    topologyChanged_ = true;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.proxy_ != nullptr) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidBody = &body;
    proxy->id = nextId_++;
    btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, placeholderShape_.get());
    proxy->body = std::make_unique<btRigidBody>(info);
    proxy->body->setUserIndex(kBodyObject);
    proxy->body->setUserPointer(proxy.get());
    proxy->body->setLinearVelocity(ToBullet(body.velocity_));
    proxy->body->setAngularVelocity(ToBullet(body.angularVelocity_));
    body.proxy_ = proxy.get();
    bodies_.push_back(std::move(proxy));
    topologyChanged_ = true;
    // Colliders that were static until now may belong to it.
    for (auto& collider : colliders_) collider->changed = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (proxy == nullptr) return;
    body.velocity_ = ToVec3(proxy->body->getLinearVelocity());
    body.angularVelocity_ = ToVec3(proxy->body->getAngularVelocity());
    DetachFromWorld(*proxy);
    for (auto& collider : colliders_) {
        if (collider->body != proxy) continue;
        // Its solid colliders become static ones; triggers keep their objects.
        collider->body = nullptr;
        collider->changed = true;
        if (!collider->collider->isTrigger()) MarkPairsDead(*collider);
    }
    body.proxy_ = nullptr;
    std::erase_if(bodies_, [proxy](const auto& owned) { return owned.get() == proxy; });
    topologyChanged_ = true;
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (proxy == nullptr) return;
    if (!proxy->inWorld) {
        ConfigureBody(*proxy);
        return;
    }
    // Bullet takes a new mass or kinematic flag only through removing and re-adding the body.
    world_->removeRigidBody(proxy->body.get());
    proxy->inWorld = false;
    ConfigureBody(*proxy);
    AddBodyToWorld(*proxy);
}

// ---------------------------------------------------------------------------------------------------
// Topology: which colliders belong to which body, and the Bullet objects that follow from it

BodyProxy* PhysicsWorld::FindOwner(const Collider& collider) const {
    for (const Transform* node = &collider.transform(); node != nullptr; node = node->parent()) {
        for (const auto& component : node->gameObject().components()) {
            if (const auto* body = dynamic_cast<const RigidBody*>(component.get()); body && body->proxy_) {
                return body->proxy_;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::UpdateTopology() {
    if (!topologyChanged_) return;
    topologyChanged_ = false;
    for (auto& owned : colliders_) {
        ColliderProxy& proxy = *owned;
        BodyProxy* owner = FindOwner(*proxy.collider);
        if (owner == proxy.body && !proxy.changed) continue;
        if (proxy.body != nullptr) proxy.body->rebuild = true;
        if (owner != nullptr) owner->rebuild = true;
        proxy.body = owner;
        RebuildCollider(proxy);
    }
    for (auto& body : bodies_) {
        if (body->rebuild) body->colliders.clear();
    }
    for (auto& proxy : colliders_) {
        if (proxy->body != nullptr && proxy->body->rebuild && !proxy->collider->isTrigger()) {
            proxy->body->colliders.push_back(proxy.get());
        }
    }
    for (auto& body : bodies_) {
        if (body->rebuild) RebuildBody(*body);
    }
}

void PhysicsWorld::RebuildCollider(ColliderProxy& proxy) {
    DetachFromWorld(proxy);
    proxy.changed = false;
    const Collider& collider = *proxy.collider;
    proxy.scale = collider.transform().lossyScale();
    proxy.shape = collider.CreateShape(AbsScale(proxy.scale));
    proxy.layer = collider.gameObject().layer();
    proxy.parent = collider.transform().parent();
    proxy.childIndex = -1;
    if (proxy.body != nullptr && !collider.isTrigger()) {
        proxy.signature = ChainSignature(&collider.transform(), &proxy.body->rigidBody->transform());
        proxy.object.reset();
        return;
    }
    proxy.signature = ChainSignature(&collider.transform());
    if (!proxy.object) proxy.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *proxy.object;
    object.setCollisionShape(proxy.shape.get());
    object.setUserIndex(kColliderObject);
    object.setUserPointer(&proxy);
    object.setFriction(collider.friction());
    object.setRestitution(collider.bounciness());
    if (collider.isTrigger()) {
        // Kept awake so that it sees sleeping bodies stay inside.
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object.forceActivationState(ISLAND_SLEEPING);
    }
    object.setWorldTransform(Pose(ColliderWorldCenter(collider), collider.transform().rotation()));
    world_->addCollisionObject(&object, GroupOf(proxy.layer), static_cast<int>(CollisionMask(proxy.layer)));
    proxy.inWorld = true;
}

void PhysicsWorld::RebuildBody(BodyProxy& proxy) {
    DetachFromWorld(proxy);
    proxy.rebuild = false;
    RigidBody& rigidBody = *proxy.rigidBody;
    const Transform& transform = rigidBody.transform();
    proxy.scale = transform.lossyScale();
    proxy.layer = rigidBody.gameObject().layer();
    proxy.signature = ChainSignature(&transform);
    const Quat rotation = transform.rotation();
    const btTransform bodyPose = Pose(transform.TransformPoint(rigidBody.centerOfMass_), rotation);

    btCollisionShape* shape = placeholderShape_.get();
    proxy.compound.reset();
    if (proxy.colliders.size() == 1 && proxy.colliders.front()->collider->center() == Vec3{} &&
        &proxy.colliders.front()->collider->transform() == &transform && rigidBody.centerOfMass_ == Vec3{}) {
        // One centred collider on the body's own object: Bullet's shape directly, as a bare world would.
        shape = proxy.colliders.front()->shape.get();
        proxy.colliders.front()->childIndex = 0;
        proxy.colliders.front()->signature = ChainSignature(&transform, &transform);
    } else if (!proxy.colliders.empty()) {
        proxy.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(proxy.colliders.size()));
        const btTransform toBody = bodyPose.inverse();
        for (ColliderProxy* child : proxy.colliders) {
            const Collider& collider = *child->collider;
            child->childIndex = proxy.compound->getNumChildShapes();
            child->signature = ChainSignature(&collider.transform(), &transform);
            const btTransform pose = Pose(ColliderWorldCenter(collider), collider.transform().rotation());
            proxy.compound->addChildShape(toBody * pose, child->shape.get());
        }
        shape = proxy.compound.get();
    }
    btRigidBody& body = *proxy.body;
    body.setCollisionShape(shape);
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    if (!proxy.colliders.empty()) {
        const Collider& material = *proxy.colliders.front()->collider;
        body.setFriction(material.friction());
        body.setRestitution(material.bounciness());
    }
    ConfigureBody(proxy);
    AddBodyToWorld(proxy);
}

void PhysicsWorld::ConfigureBody(BodyProxy& proxy) {
    const RigidBody& rigidBody = *proxy.rigidBody;
    btRigidBody& body = *proxy.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidBody.isKinematic_) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(1.0f, 1.0f, 1.0f);
        if (body.getCollisionShape() != placeholderShape_.get()) {
            body.getCollisionShape()->calculateLocalInertia(rigidBody.mass_, inertia);
        } else {
            inertia *= rigidBody.mass_;
        }
        body.setMassProps(rigidBody.mass_, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    const BodyConstraints constraints = rigidBody.constraints_;
    auto free = [constraints](BodyConstraints flag) {
        return HasConstraint(constraints, flag) ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(free(BodyConstraints::FreezePositionX),
                                   free(BodyConstraints::FreezePositionY),
                                   free(BodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(BodyConstraints::FreezeRotationX),
                                    free(BodyConstraints::FreezeRotationY),
                                    free(BodyConstraints::FreezeRotationZ)));
    if (rigidBody.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void PhysicsWorld::AddBodyToWorld(BodyProxy& proxy) {
    // A body without colliders moves but touches nothing.
    const int mask = proxy.colliders.empty() ? 0 : static_cast<int>(CollisionMask(proxy.layer));
    world_->addRigidBody(proxy.body.get(), GroupOf(proxy.layer), mask);
    proxy.inWorld = true;
}

void PhysicsWorld::DetachFromWorld(ColliderProxy& proxy) {
    if (!proxy.inWorld) return;
    world_->removeCollisionObject(proxy.object.get());
    proxy.inWorld = false;
}

void PhysicsWorld::DetachFromWorld(BodyProxy& proxy) {
    if (!proxy.inWorld) return;
    world_->removeRigidBody(proxy.body.get());
    proxy.inWorld = false;
}

// ---------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::OnPhysicsStep(double fixedDeltaTime) {
    SyncMoved(fixedDeltaTime);
    world_->stepSimulation(static_cast<btScalar>(fixedDeltaTime), 0);
    WriteBack();
    GatherContacts();
    DispatchContacts();
}

void PhysicsWorld::SyncTransforms() {
    SyncMoved(0.0);
}

void PhysicsWorld::TeleportBody(BodyProxy& proxy) {
    const RigidBody& rigidBody = *proxy.rigidBody;
    const Transform& transform = rigidBody.transform();
    const btTransform pose = Pose(transform.TransformPoint(rigidBody.centerOfMass_), transform.rotation());
    btRigidBody& body = *proxy.body;
    body.setWorldTransform(pose);
    if (!rigidBody.isKinematic_) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    world_->updateSingleAabb(&body);
    proxy.signature = ChainSignature(&transform);
}

void PhysicsWorld::PlaceCollider(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    proxy.object->setWorldTransform(Pose(ColliderWorldCenter(collider), collider.transform().rotation()));
    world_->updateSingleAabb(proxy.object.get());
}

void PhysicsWorld::SyncMoved(double fixedDeltaTime) {
    UpdateTopology();
    for (auto& owned : colliders_) {
        ColliderProxy& proxy = *owned;
        const Transform& transform = proxy.collider->transform();
        if (proxy.layer != proxy.collider->gameObject().layer() || proxy.parent != transform.parent()) {
            proxy.changed = true;
        }
        if (proxy.body != nullptr && proxy.object == nullptr) {
            // A child of a body's shape: only moves relative to the body matter.
            const std::uint64_t signature = ChainSignature(&transform, &proxy.body->rigidBody->transform());
            if (signature != proxy.signature) proxy.changed = true;
        } else if (ChainSignature(&transform) != proxy.signature) {
            if (transform.lossyScale() != proxy.scale) {
                proxy.changed = true;
            } else {
                PlaceCollider(proxy);
                proxy.signature = ChainSignature(&transform);
            }
        }
        if (proxy.changed) topologyChanged_ = true;
    }
    for (auto& owned : bodies_) {
        BodyProxy& proxy = *owned;
        const Transform& transform = proxy.rigidBody->transform();
        if (proxy.layer != proxy.rigidBody->gameObject().layer()) {
            proxy.rebuild = true;
            topologyChanged_ = true;
        }
        if (ChainSignature(&transform) != proxy.signature) {
            if (transform.lossyScale() != proxy.scale) {
                for (ColliderProxy* child : proxy.colliders) child->changed = true;
                topologyChanged_ = true;
            }
            TeleportBody(proxy);
        }
    }
    UpdateTopology();
    for (auto& owned : bodies_) {
        BodyProxy& proxy = *owned;
        btRigidBody& body = *proxy.body;
        const RigidBody& rigidBody = *proxy.rigidBody;
        if (fixedDeltaTime > 0.0 && !rigidBody.isKinematic_ && body.isActive()) {
            const auto step = static_cast<float>(fixedDeltaTime);
            if (rigidBody.drag_ > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rigidBody.drag_ * step));
            if (rigidBody.angularDrag_ > 0.0f) {
                body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rigidBody.angularDrag_ * step));
            }
        }
        proxy.preStepVelocity = ToVec3(body.getLinearVelocity());
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        BodyProxy& proxy = *owned;
        RigidBody& rigidBody = *proxy.rigidBody;
        if (rigidBody.isKinematic_ || !proxy.body->isActive()) continue;
        const btTransform& pose = proxy.body->getWorldTransform();
        const Quat rotation = ToQuat(pose.getRotation());
        Transform& transform = rigidBody.transform();
        const Vec3 offset = rotation * (rigidBody.centerOfMass_ * proxy.scale);
        transform.SetPositionAndRotation(ToVec3(pose.getOrigin()) - offset, rotation);
        proxy.signature = ChainSignature(&transform);
    }
}

// ---------------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::GatherContacts() {
    records_.clear();
    points_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int index = 0; index < manifolds; ++index) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(index);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        bool touching = false;
        for (int point = 0; point < count; ++point) {
            touching = touching || manifold->getContactPoint(point).getDistance() <= kTouchDistance;
        }
        if (!touching) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderProxy* proxy0 = Resolve(manifold->getBody0(), first.m_index0);
        ColliderProxy* proxy1 = Resolve(manifold->getBody1(), first.m_index1);
        if (proxy0 == nullptr || proxy1 == nullptr || proxy0 == proxy1) continue;
        const BodyProxy* body0 = proxy0->body;
        const BodyProxy* body1 = proxy1->body;
        if ((body0 == nullptr && body1 == nullptr) || body0 == body1) continue;
        const bool trigger = proxy0->collider->isTrigger() || proxy1->collider->isTrigger();
        if (!trigger && !IsDynamic(body0) && !IsDynamic(body1)) continue;

        const bool zeroIsA = proxy0->id < proxy1->id;
        ContactRecord record;
        record.pair.a = zeroIsA ? proxy0 : proxy1;
        record.pair.b = zeroIsA ? proxy1 : proxy0;
        record.pair.key = {record.pair.a->id, record.pair.b->id};
        record.pair.trigger = trigger;
        record.firstPoint = points_.size();
        if (!trigger) {
            // Bullet's normal points from body 1 toward body 0; points are stored from a's side.
            const float sign = zeroIsA ? 1.0f : -1.0f;
            for (int point = 0; point < count; ++point) {
                const btManifoldPoint& contact = manifold->getContactPoint(point);
                ContactPoint stored;
                stored.normal = ToVec3(contact.m_normalWorldOnB) * sign;
                stored.point =
                    ToVec3(zeroIsA ? contact.getPositionWorldOnB() : contact.getPositionWorldOnA());
                stored.separation = contact.getDistance();
                stored.impulse = contact.getAppliedImpulse();
                record.impulseOnA += stored.normal * stored.impulse;
                points_.push_back(stored);
            }
        }
        record.pointCount = points_.size() - record.firstPoint;
        records_.push_back(record);
    }
    std::sort(records_.begin(), records_.end(), [](const ContactRecord& left, const ContactRecord& right) {
        return left.pair.key != right.pair.key ? left.pair.key < right.pair.key
                                               : left.firstPoint < right.firstPoint;
    });
}

void PhysicsWorld::DispatchContacts() {
    nextPairs_.clear();
    dispatching_ = true;
    std::size_t previous = 0;
    std::size_t current = 0;
    while (previous < pairs_.size() || current < records_.size()) {
        const bool exits = current == records_.size() ||
                           (previous < pairs_.size() && pairs_[previous].key < records_[current].pair.key);
        if (exits) {
            if (!pairs_[previous].dead) Dispatch(Phase::Exit, pairs_[previous], nullptr, 0);
            ++previous;
            continue;
        }
        std::size_t end = current + 1;
        while (end < records_.size() && records_[end].pair.key == records_[current].pair.key) ++end;
        Phase phase = Phase::Enter;
        if (previous < pairs_.size() && pairs_[previous].key == records_[current].pair.key) {
            phase = pairs_[previous].dead ? Phase::Enter : Phase::Stay;
            ++previous;
        }
        // A callback earlier in this pass may have removed one of the colliders (and freed its proxy).
        if (!records_[current].pair.dead) {
            nextPairs_.push_back(records_[current].pair);
            Dispatch(phase, records_[current].pair, &records_[current], end - current);
        }
        current = end;
    }
    dispatching_ = false;
    std::erase_if(nextPairs_, [](const Pair& pair) { return pair.dead; });
    pairs_.swap(nextPairs_);
}

void PhysicsWorld::MarkPairsDead(const ColliderProxy& proxy) {
    auto mark = [&proxy](Pair& pair) {
        if (pair.a == &proxy || pair.b == &proxy) pair.dead = true;
    };
    std::for_each(pairs_.begin(), pairs_.end(), mark);
    std::for_each(nextPairs_.begin(), nextPairs_.end(), mark);
    for (ContactRecord& record : records_) mark(record.pair);
    if (!dispatching_) std::erase_if(pairs_, [](const Pair& pair) { return pair.dead; });
}

void PhysicsWorld::Dispatch(Phase phase, const Pair& pair, const ContactRecord* records,
                            std::size_t recordCount) {
    DispatchSide(phase, *pair.a, *pair.b, true, pair, records, recordCount);
    if (!pair.dead) DispatchSide(phase, *pair.b, *pair.a, false, pair, records, recordCount);
}

void PhysicsWorld::DispatchSide(Phase phase, ColliderProxy& self, ColliderProxy& other, bool selfIsA,
                                const Pair& pair, const ContactRecord* records, std::size_t recordCount) {
    Collider& selfCollider = *self.collider;
    Collider& otherCollider = *other.collider;
    GameObject& selfObject = selfCollider.gameObject();
    GameObject* bodyObject = self.body != nullptr ? &self.body->rigidBody->gameObject() : nullptr;
    if (bodyObject == &selfObject) bodyObject = nullptr;

    if (!pair.trigger) {
        collision_.thisCollider = &selfCollider;
        collision_.collider = &otherCollider;
        collision_.rigidBody = other.body != nullptr ? other.body->rigidBody : nullptr;
        collision_.gameObject = &otherCollider.gameObject();
        const Vec3 selfVelocity = self.body != nullptr ? self.body->preStepVelocity : Vec3{};
        const Vec3 otherVelocity = other.body != nullptr ? other.body->preStepVelocity : Vec3{};
        collision_.relativeVelocity = selfVelocity - otherVelocity;
        collision_.impulse = Vec3{};
        collision_.contacts.clear();
        for (std::size_t index = 0; index < recordCount; ++index) {
            const ContactRecord& record = records[index];
            collision_.impulse += selfIsA ? record.impulseOnA : -record.impulseOnA;
            for (std::size_t point = 0; point < record.pointCount; ++point) {
                ContactPoint contact = points_[record.firstPoint + point];
                if (!selfIsA) {
                    contact.point += contact.normal * contact.separation;
                    contact.normal = -contact.normal;
                }
                collision_.contacts.push_back(contact);
            }
        }
    }

    const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                               {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    const char* name = names[pair.trigger ? 1 : 0][static_cast<int>(phase)];
    Engine& engine = Engine::Current();
    for (GameObject* target : {&selfObject, bodyObject}) {
        if (target == nullptr) continue;
        const auto& components = target->components();
        const std::size_t count = components.size();
        for (std::size_t index = 0; index < count && index < components.size() && !pair.dead; ++index) {
            Component* component = components[index].get();
            engine.Guard(*component, name, [&] {
                if (pair.trigger) {
                    if (phase == Phase::Enter) component->OnTriggerEnter(otherCollider);
                    if (phase == Phase::Stay) component->OnTriggerStay(otherCollider);
                    if (phase == Phase::Exit) component->OnTriggerExit(otherCollider);
                } else {
                    if (phase == Phase::Enter) component->OnCollisionEnter(collision_);
                    if (phase == Phase::Stay) component->OnCollisionStay(collision_);
                    if (phase == Phase::Exit) component->OnCollisionExit(collision_);
                }
            });
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Queries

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
    RayCollector collector(hits_, false, layerMask, HitsTriggers(triggers), origin, delta);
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
    RayCollector collector(hits_, true, layerMask, HitsTriggers(triggers), origin, delta);
    world_->rayTest(ToBullet(origin), ToBullet(origin + delta), collector);
    SortHits();
    return hits_;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerRule triggers) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, false);
    if (hits_.empty()) return std::nullopt;
    return hits_.front();
}

std::span<const RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                        float maxDistance, std::uint32_t layerMask,
                                                        TriggerRule triggers) {
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, true);
    SortHits();
    return hits_;
}

void PhysicsWorld::Sweep(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, TriggerRule triggers, bool all) {
    PrepareQuery();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (!(length > 0.0f) || !(radius > 0.0f) || glm::length(direction) == 0.0f) return;
    const Vec3 delta = glm::normalize(direction) * length;
    castSphere_->setUnscaledRadius(radius);
    SweepCollector collector(hits_, all, layerMask, HitsTriggers(triggers), length);
    const btQuaternion identity = btQuaternion::getIdentity();
    world_->convexSweepTest(castSphere_.get(), btTransform(identity, ToBullet(origin)),
                            btTransform(identity, ToBullet(origin + delta)), collector);
}

std::span<Collider* const> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                    std::uint32_t layerMask, TriggerRule triggers) {
    PrepareQuery();
    overlaps_.clear();
    const Vec3 half = glm::abs(halfExtents);
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return {};
    overlapShape_->setLocalScaling(ToBullet(half));
    overlapObject_->setWorldTransform(Pose(center, orientation));
    OverlapCollector collector(overlaps_, overlapObject_.get(), layerMask, HitsTriggers(triggers));
    world_->contactTest(overlapObject_.get(), collector);
    std::sort(overlaps_.begin(), overlaps_.end(), [](const Collider* left, const Collider* right) {
        return left->proxy_->id < right->proxy_->id;
    });
    return overlaps_;
}

}  // namespace platform
