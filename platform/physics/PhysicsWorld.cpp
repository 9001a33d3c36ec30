#include "platform/physics/PhysicsWorld.h"

#include "platform/core/BlockPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/RigidBody.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstring>

namespace platform {

// Bullet's solver, told how many bodies a step can bring it: its list of them is made that long when a
// body is first registered, not grown in the middle of a race when more bodies move at once than
// before.
class SolverWithRoom final : public btSequentialImpulseConstraintSolver {
  public:
    void KeepRoomFor(std::size_t bodies) {
        // One more for the fixed body that static contacts use.
        if (m_tmpSolverBodyPool.capacity() <= static_cast<int>(bodies))
            m_tmpSolverBodyPool.reserve(static_cast<int>(bodies) + 1);
    }
};

using bullet::Pose;
using bullet::ToBullet;
using bullet::ToQuat;
using bullet::ToVec3;

namespace {

void* AllocateForBullet(std::size_t size, int alignment) {
    return BlockPool::Shared().Allocate(size, static_cast<std::size_t>(std::max(alignment, 0)));
}

void FreeForBullet(void* block) {
    BlockPool::Shared().Free(block);
}

// Bullet allocates from the program's block pool in every program with a physics world, from before
// any static constructor of the program can make a Bullet object: the broadphase's tree nodes and
// proxies, the pair algorithms and their child arrays come and go every step of a race.
struct ServeBullet {
    ServeBullet() { btAlignedAllocSetCustomAligned(AllocateForBullet, FreeForBullet); }
};
[[gnu::init_priority(101)]] const ServeBullet serveBullet;

// Changes whenever any transform up the chain (to `stop`, exclusive) changes or is re-linked: versions
// only grow, and the links are mixed in so that a move to another parent cannot cancel out.
std::uint64_t ChainSignature(const Transform* node, const Transform* stop) {
    std::uint64_t signature = 0;
    for (; node != nullptr && node != stop; node = node->parent()) {
        signature = signature * 1000003u + node->version() + reinterpret_cast<std::uintptr_t>(node);
    }
    return signature;
}

// Whether what rides a body keeps its pose in the body's frame however the body moves: so it does unless
// a transform above the body scales the axes unevenly, which skews the body's children as it turns.
bool CarriesRigidly(const Transform& body) {
    for (const Transform* node = body.parent(); node != nullptr; node = node->parent()) {
        const Vec3 scale = node->localScale();
        if (scale.x != scale.y || scale.y != scale.z) return false;
    }
    return true;
}

// Whether a transform turns with `ancestor`: no transform between them turns its children.
bool TurnsWith(const Transform& node, const Transform& ancestor) {
    for (const Transform* link = &node; link != nullptr && link != &ancestor; link = link->parent()) {
        if (link->localRotation() != math::Identity()) return false;
    }
    return true;
}

// Where a body stands in the world, as its transform has it: its centre of mass and its rotation.
btTransform BodyPose(const RigidBody& body) {
    const Transform& transform = body.transform();
    return Pose(transform.TransformPoint(body.centerOfMass()), transform.rotation());
}

// Where a collider stands in the world: its centre and its transform's rotation.
inline btTransform ColliderPose(const Collider& collider, const Transform& transform) {
    return Pose(transform.TransformPoint(collider.center()), transform.rotation());
}

// Where a collider with an object of its own stands, as ColliderPose has it. Its centre's place in its
// parent's frame is kept from one placement to the next while its transform's own values stay: a
// trigger riding a body moves with the body only.
btTransform ObjectPose(ColliderProxy& proxy) {
    const Transform& transform = *proxy.transform;
    if (proxy.centreVersion != transform.version()) {
        proxy.centreInParent = transform.PointInParent(proxy.collider->center());
        proxy.centreVersion = transform.version();
    }
    return Pose(transform.ParentPointToWorld(proxy.centreInParent), transform.rotation());
}

Vec3 AbsScale(Vec3 scale) {
    // A mirrored object has a negative scale, but shapes are built from positive sizes. The record
    // keeps the signed scale for comparison.
    return glm::abs(scale);
}

int GroupOf(int layer) {
    return static_cast<int>(LayerTable::MaskOf(layer));
}

// Moves a record that left the world from the live list to the parked one, keeping its Bullet objects
// for its return.
template <typename Proxy>
void Park(std::vector<std::unique_ptr<Proxy>>& live, std::vector<std::unique_ptr<Proxy>>& parked,
          Proxy* proxy) {
    const auto found =
        std::find_if(live.begin(), live.end(), [proxy](const auto& owned) { return owned.get() == proxy; });
    if (found == live.end()) return;
    proxy->parkedSlot = parked.size();
    parked.push_back(std::move(*found));
    live.erase(found);
}

// Takes a parked record back out of the parked list (null when there is none). The list keeps no
// order, so the last record fills the gap: a garage of many parked cars takes each out at once.
template <typename Proxy>
std::unique_ptr<Proxy> Unpark(std::vector<std::unique_ptr<Proxy>>& parked, Proxy*& handle) {
    std::unique_ptr<Proxy> proxy;
    if (handle != nullptr && handle->parkedSlot < parked.size() &&
        parked[handle->parkedSlot].get() == handle) {
        const std::size_t slot = handle->parkedSlot;
        proxy = std::move(parked[slot]);
        if (slot + 1 < parked.size()) {
            parked[slot] = std::move(parked.back());
            parked[slot]->parkedSlot = slot;
        }
        parked.pop_back();
    }
    handle = nullptr;
    return proxy;
}

// The solid colliders that a body's shape takes: those on its object and below it, down to another
// body.
std::size_t SolidCollidersOf(const Transform& node, const RigidBody& body) {
    std::size_t solid = 0;
    for (const auto& component : node.gameObject().components()) {
        if (const auto* other = dynamic_cast<const RigidBody*>(component.get()); other && other != &body)
            return 0;
        if (const auto* collider = dynamic_cast<const Collider*>(component.get());
            collider && !collider->isTrigger())
            ++solid;
    }
    for (const Transform* child : node.children()) solid += SolidCollidersOf(*child, body);
    return solid;
}

// Room in a list for `records` (growing it as push_back would): a list that every record registered,
// live or parked, may be in at once is never grown when a parked one comes back.
template <typename List>
void KeepRoom(List& list, std::size_t records) {
    const auto capacity = static_cast<std::size_t>(list.capacity());
    if (capacity < records) list.reserve(static_cast<int>(std::max(records, 2 * capacity)));
}

// Bullet writes every element of its manifold and pair-algorithm pools when it makes them, so their
// whole size stays resident: 4096 of each by default, 4.3 MB, a third of a headless game. A race holds
// at most about 30 manifolds and 45 algorithms at once; past the pools Bullet allocates them one by one.
btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return pools;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(CollisionPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<SolverWithRoom>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      pairFilter_(MakePairFilter()),
      castSphere_(std::make_unique<btSphereShape>(1.0f)),
      overlapShape_(std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f))),
      overlapObject_(std::make_unique<btCollisionObject>()),
      placeholderShape_(std::make_unique<btSphereShape>(0.01f)) {
    layerMasks_.fill(LayerTable::kAllLayers);
    world_->setGravity(ToBullet(gravity_));
    // Static shapes are re-boxed when they move, so only moving bodies need it every step.
    world_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    overlapShape_->setMargin(0.0f);
    overlapObject_->setCollisionShape(overlapShape_.get());
    records_.reserve(256);
    points_.reserve(1024);
    pairs_.reserve(256);
    nextPairs_.reserve(256);
    collision_.contacts_.reserve(16);
    hits_.reserve(64);
    overlaps_.reserve(64);
    movedColliders_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& proxy : colliders_) {
        DetachFromWorld(*proxy);
        Watch(*proxy, false);
        proxy->collider->proxy_ = nullptr;
    }
    for (auto& proxy : bodies_) {
        DetachFromWorld(*proxy);
        proxy->rigidBody->proxy_ = nullptr;
    }
    for (auto& proxy : parkedColliders_) proxy->collider->parked_ = nullptr;
    for (auto& proxy : parkedBodies_) proxy->rigidBody->parked_ = nullptr;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBullet(gravity));
    // Bullet's own setGravity passes over sleeping bodies. ConfigureBody gives the new value to
    // each body and wakes the dynamic ones, so a body at rest reacts to the change.
    for (auto& proxy : bodies_) ConfigureBody(*proxy);
}

// ---------------------------------------------------------------------------------------------------
// Layers

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    const std::uint32_t bitA = LayerTable::MaskOf(layerA);
    const std::uint32_t bitB = LayerTable::MaskOf(layerB);
    // Also guards the array accesses below, which use the layer numbers as indexes.
    if (bitA == 0 || bitB == 0) return;
    // The matrix is kept symmetric: parting layers 2 and 5 clears the bit of 5 in the mask of 2
    // and the bit of 2 in the mask of 5.
    auto set = [collide](std::uint32_t& mask, std::uint32_t bit) {
        mask = collide ? (mask | bit) : (mask & ~bit);
    };
    set(layerMasks_[static_cast<std::size_t>(layerA)], bitB);
    set(layerMasks_[static_cast<std::size_t>(layerB)], bitA);
    // Filters are read when objects enter the world.
    for (auto& proxy : colliders_) proxy->changed = true;
    for (auto& proxy : bodies_) proxy->rebuild = true;
    // Nothing re-enters the world here. The next UpdateTopology rebuilds every record, so several
    // calls in a row cost one rebuild.
    topologyChanged_ = true;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    // Matches CollisionMask, which lets an unknown layer collide with everything.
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
    std::unique_ptr<ColliderProxy> proxy = Unpark(parkedColliders_, collider.parked_);
    if (!proxy) {
        proxy = std::make_unique<ColliderProxy>();
        proxy->collider = &collider;
        proxy->transform = &collider.transform();
        KeepRoom(colliders_, colliders_.size() + parkedColliders_.size() + 1);
    }
    // It enters anew: last in registration order, as a new collider would.
    proxy->id = nextId_++;
    proxy->changed = true;
    collider.proxy_ = proxy.get();
    colliders_.push_back(std::move(proxy));
    topologyChanged_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (proxy == nullptr) return;
    MarkPairsDead(*proxy);
    DetachFromWorld(*proxy);
    Watch(*proxy, false);
    if (proxy->body != nullptr) proxy->body->rebuild = true;
    proxy->body = nullptr;
    collider.proxy_ = nullptr;
    collider.parked_ = proxy;
    PrepareFirstPlacement(*proxy);
    Park(colliders_, parkedColliders_, proxy);
    topologyChanged_ = true;
}

void PhysicsWorld::MarkColliderChanged(Collider& collider) {
    // A parked record is marked as well, so that a change made while the collider is out of the
    // world takes effect when it returns.
    ColliderProxy* proxy = collider.proxy_ != nullptr ? collider.proxy_ : collider.parked_;
    if (proxy == nullptr) return;
    proxy->shapeStale = true;
    proxy->changed = true;
    topologyChanged_ = true;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.proxy_ != nullptr) return;
    std::unique_ptr<BodyProxy> proxy = Unpark(parkedBodies_, body.parked_);
    if (!proxy) {
        proxy = std::make_unique<BodyProxy>();
        proxy->rigidBody = &body;
        proxy->transform = &body.transform();
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, placeholderShape_.get());
        proxy->body = std::make_unique<btRigidBody>(info);
        proxy->body->setUserIndex(kBodyObject);
        proxy->body->setUserPointer(proxy.get());
        KeepRoom(bodies_, bodies_.size() + parkedBodies_.size() + 1);
        solver_->KeepRoomFor(bodies_.capacity());
    }
    proxy->id = nextId_++;
    proxy->rebuild = true;
    proxy->body->setLinearVelocity(ToBullet(body.velocity_));
    proxy->body->setAngularVelocity(ToBullet(body.angularVelocity_));
    body.proxy_ = proxy.get();
    bodies_.push_back(std::move(proxy));
    topologyChanged_ = true;
    // Colliders on its object and below, static until now, may belong to it; no others can.
    MarkCollidersBelow(body.transform());
}

void PhysicsWorld::MarkCollidersBelow(const Transform& root) {
    for (const auto& component : root.gameObject().components()) {
        if (const auto* collider = dynamic_cast<const Collider*>(component.get());
            collider && collider->proxy_)
            collider->proxy_->changed = true;
    }
    for (const Transform* child : root.children()) MarkCollidersBelow(*child);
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
    proxy->colliders.clear();
    PrepareFirstPlacement(*proxy);
    body.proxy_ = nullptr;
    body.parked_ = proxy;
    Park(bodies_, parkedBodies_, proxy);
    topologyChanged_ = true;
}

// A collider or body that leaves before it was ever placed (a pool's copy, made and switched off at
// once) gets the Bullet objects its first placement makes, and the block pool keeps room for its
// broadphase entry, so that the first use of a pooled object, in the middle of a race, allocates
// nothing. The placement itself is left to its return, as it would have been.
void PhysicsWorld::PrepareFirstPlacement(ColliderProxy& proxy) {
    if (proxy.shape) return;
    const Collider& collider = *proxy.collider;
    UpdateShape(proxy);
    // Only the solid colliders of a body go without an object of their own.
    if (collider.isTrigger() || FindOwner(collider) == nullptr)
        proxy.object = std::make_unique<btCollisionObject>();
    KeepWorldRoom();
}

void PhysicsWorld::PrepareFirstPlacement(BodyProxy& proxy) {
    if (proxy.body->getCollisionShape() != placeholderShape_.get() || proxy.colliders.capacity() > 0) return;
    const std::size_t solid = SolidCollidersOf(proxy.rigidBody->transform(), *proxy.rigidBody);
    if (solid == 0) return;
    proxy.colliders.reserve(solid);
    if (!proxy.compound) proxy.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solid));
    KeepWorldRoom();
}

void PhysicsWorld::KeepWorldRoom() {
    // Its broadphase entry: a proxy, and the two tree nodes that inserting a leaf makes.
    BlockPool::Shared().Reserve(sizeof(btDbvtProxy), 1);
    BlockPool::Shared().Reserve(sizeof(btDbvtNode), 2);
    KeepRoom(world_->getCollisionObjectArray(),
             colliders_.size() + parkedColliders_.size() + bodies_.size() + parkedBodies_.size());
}

void PhysicsWorld::DropParked(Collider& collider) {
    Unpark(parkedColliders_, collider.parked_);
}

void PhysicsWorld::DropParked(RigidBody& body) {
    Unpark(parkedBodies_, body.parked_);
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (proxy == nullptr) return;
    // Outside the world the settings can be applied directly; RebuildBody adds the body later.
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
    // Starts at the collider's own object and stops at the nearest body. A body without a live
    // record is passed over, so the collider can fall to one further up.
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
    // Only colliders marked changed can have a new owner (see AddBody, RemoveBody and SyncMoved).
    for (auto& owned : colliders_) {
        ColliderProxy& proxy = *owned;
        if (!proxy.changed) continue;
        BodyProxy* owner = FindOwner(*proxy.collider);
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
    everyStep_.clear();
    for (auto& proxy : colliders_) {
        if (proxy->body == nullptr) continue;
        // A trigger riding a body moves with it, mostly every step; a child of the body's shape below
        // the body's own object moves in the body with any transform between.
        if (proxy->object != nullptr || proxy->transform != proxy->body->transform)
            everyStep_.push_back(proxy.get());
    }
}

// A collider's shape is made anew when it has none, was changed, or its world scale changed.
void PhysicsWorld::UpdateShape(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    const Vec3 scale = collider.transform().lossyScale();
    if (proxy.shapeStale || !proxy.shape || scale != proxy.scale) {
        proxy.scale = scale;
        proxy.shape = collider.CreateShape(AbsScale(scale));
        proxy.shapeStale = false;
    }
}

void PhysicsWorld::RebuildCollider(ColliderProxy& proxy) {
    DetachFromWorld(proxy);
    proxy.changed = false;
    const Collider& collider = *proxy.collider;
    UpdateShape(proxy);
    proxy.layer = collider.gameObject().layer();
    proxy.parent = collider.transform().parent();
    proxy.childIndex = -1;
    if (proxy.body != nullptr && !collider.isTrigger()) {
        proxy.placedAt = ChainSignature(&collider.transform(), &proxy.body->rigidBody->transform());
        proxy.object.reset();
        Watch(proxy, false);
        return;
    }
    Watch(proxy, proxy.body == nullptr);
    proxy.placedAt = collider.transform().worldVersion();
    if (!proxy.object) proxy.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *proxy.object;
    object.setCollisionShape(proxy.shape.get());
    object.setUserIndex(kColliderObject);
    object.setUserPointer(&proxy);
    object.setFriction(collider.friction());
    object.setRestitution(collider.bounciness());
    if (proxy.body != nullptr) {
        // A trigger that moves with its body: kept awake so that it follows the body every step.
        object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static, trigger or not: Bullet tests it only against awake bodies and never re-boxes it.
        const int response = collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
        object.forceActivationState(ISLAND_SLEEPING);
    }
    // The centre may have moved in the collider, and the collider on its body.
    proxy.centreVersion = ColliderProxy::kNoCentre;
    proxy.rideKept = false;
    object.setWorldTransform(ObjectPose(proxy));
    Hear(proxy);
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
    proxy.placedAt = transform.worldVersion();
    ++proxy.builds;
    const btTransform bodyPose = BodyPose(rigidBody);

    btCollisionShape* shape = placeholderShape_.get();
    if (proxy.colliders.size() == 1 && proxy.colliders.front()->collider->center() == Vec3{} &&
        &proxy.colliders.front()->collider->transform() == &transform && rigidBody.centerOfMass_ == Vec3{}) {
        // One centred collider on the body's own object: Bullet's shape directly, as a bare world would.
        shape = proxy.colliders.front()->shape.get();
        proxy.colliders.front()->childIndex = 0;
        proxy.colliders.front()->placedAt = ChainSignature(&transform, &transform);
    } else if (!proxy.colliders.empty()) {
        // The compound is kept from one rebuild to the next (a pooled car comes back to it).
        if (!proxy.compound) {
            proxy.compound =
                std::make_unique<btCompoundShape>(false, static_cast<int>(proxy.colliders.size()));
        }
        btCompoundShape& compound = *proxy.compound;
        while (compound.getNumChildShapes() > 0)
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        const btTransform toBody = bodyPose.inverse();
        for (ColliderProxy* child : proxy.colliders) {
            const Collider& collider = *child->collider;
            child->childIndex = compound.getNumChildShapes();
            child->placedAt = ChainSignature(&collider.transform(), &transform);
            const btTransform pose = ColliderPose(collider, *child->transform);
            compound.addChildShape(toBody * pose, child->shape.get());
        }
        compound.recalculateLocalAabb();
        shape = &compound;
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
    Hear(proxy);
    AddBodyToWorld(proxy);
}

// ---------------------------------------------------------------------------------------------------
// Who hears of trigger pairs (the pair rule's side of it)

void PhysicsWorld::OnComponentsChanged(Component& component) {
    const bool subject =
        std::any_of(subjects_.begin(), subjects_.end(),
                    [&component](const ContactSubject* kind) { return kind->is(component); });
    if (!component.HandlesTriggers() && !subject) return;
    // The colliders whose object, body's object or root it joined or left: each is placed anew, and
    // its pairs made again under the rule as it now stands.
    MarkCollidersBelow(component.transform());
    topologyChanged_ = true;
}

void PhysicsWorld::Hear(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    TriggerHearing hearing;
    hearing.root = &collider.transform().root();
    AddListeners(hearing, &collider.gameObject());
    if (proxy.body != nullptr) AddListeners(hearing, &proxy.body->rigidBody->gameObject());
    hearing.carried = CarriedBy(*hearing.root);
    proxy.hearing = hearing;
}

void PhysicsWorld::Hear(BodyProxy& proxy) {
    const GameObject& bodyObject = proxy.rigidBody->gameObject();
    TriggerHearing hearing;
    hearing.root = &bodyObject.transform().root();
    AddListeners(hearing, &bodyObject);
    for (const ColliderProxy* child : proxy.colliders) {
        if (&child->collider->gameObject() != &bodyObject)
            AddListeners(hearing, &child->collider->gameObject());
    }
    hearing.carried = CarriedBy(*hearing.root);
    proxy.hearing = hearing;
}

void PhysicsWorld::AddListeners(TriggerHearing& hearing, const GameObject* object) {
    for (const auto& component : object->components()) {
        if (!component->HandlesTriggers()) continue;
        const ContactSubject* subject = component->triggerSubject();
        const std::uint32_t bit = subject != nullptr ? SubjectBit(*subject) : 0;
        if (bit == 0) {
            hearing.anyCollider = true;
        } else {
            hearing.subjects |= bit;
        }
    }
}

std::uint32_t PhysicsWorld::CarriedBy(const Transform& root) const {
    std::uint32_t carried = 0;
    for (std::size_t index = 0; index < subjects_.size(); ++index) {
        if (subjects_[index]->carriedBy(root.gameObject())) carried |= 1u << index;
    }
    return carried;
}

std::uint32_t PhysicsWorld::SubjectBit(const ContactSubject& subject) {
    const auto found = std::find(subjects_.begin(), subjects_.end(), &subject);
    if (found != subjects_.end()) return 1u << (found - subjects_.begin());
    if (subjects_.size() == 32) return 0;
    subjects_.push_back(&subject);
    // Whether each root carries the new subject (a side whose root has changed since is heard anew
    // before the next step anyway).
    const std::uint32_t bit = 1u << (subjects_.size() - 1);
    auto read = [&subject, bit](TriggerHearing& hearing, Transform& node) {
        if (subject.carriedBy(node.root().gameObject())) hearing.carried |= bit;
    };
    for (auto& proxy : colliders_) read(proxy->hearing, proxy->collider->transform());
    for (auto& proxy : bodies_) read(proxy->hearing, proxy->rigidBody->transform());
    return bit;
}

void PhysicsWorld::ConfigureBody(BodyProxy& proxy) {
    const RigidBody& rigidBody = *proxy.rigidBody;
    btRigidBody& body = *proxy.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidBody.isKinematic_) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass tells Bullet that no force or contact can push the body; its motion comes from
        // the transform.
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // A sleeping kinematic body would not have its moves noticed, so it is never allowed to
        // sleep.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(1.0f, 1.0f, 1.0f);
        if (body.getCollisionShape() != placeholderShape_.get()) {
            body.getCollisionShape()->calculateLocalInertia(rigidBody.mass_, inertia);
        } else {
            // The placeholder's tiny sphere would give almost no inertia, so a body without
            // colliders gets its mass on each axis: (2, 2, 2) for a mass of 2.
            inertia *= rigidBody.mass_;
        }
        body.setMassProps(rigidBody.mass_, inertia);
        // A body that was kinematic still has sleeping switched off, and activate() cannot lift
        // that state, so it is forced back first.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    const BodyConstraints constraints = rigidBody.constraints_;
    // A factor of 0 blocks an axis and 1 leaves it free: freezing just position Y gives a linear
    // factor of (1, 0, 1).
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
        // The flag matters as much as the zero gravity: without it Bullet would give the body the
        // world's gravity again when it is added or when that gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// ConfigureBody has to run first, since Bullet reads the mass and flags on entry to sort static
// bodies from moving ones.
void PhysicsWorld::AddBodyToWorld(BodyProxy& proxy) {
    // A body without colliders moves but touches nothing.
    const int mask = proxy.colliders.empty() ? 0 : static_cast<int>(CollisionMask(proxy.layer));
    world_->addRigidBody(proxy.body.get(), GroupOf(proxy.layer), mask);
    proxy.inWorld = true;
}

void PhysicsWorld::DetachFromWorld(ColliderProxy& proxy) {
    // Makes the call harmless for a record that is already out, including a solid collider of a
    // body, which has no object to remove.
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
    // With 0 substeps Bullet advances once by exactly the given time and carries no remainder to
    // the next call.
    world_->stepSimulation(static_cast<btScalar>(fixedDeltaTime), 0);
    // Comes before the contact passes so that they find the transforms where the step left them.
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
    // The pose a trigger riding the body takes in the same sync (RideMovedBody).
    const btTransform pose = BodyPose(rigidBody);
    btRigidBody& body = *proxy.body;
    body.setWorldTransform(pose);
    if (!rigidBody.isKinematic_) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    world_->updateSingleAabb(&body);
    proxy.placedAt = transform.worldVersion();
}

inline void PhysicsWorld::PlaceCollider(ColliderProxy& proxy, const btTransform& pose, bool beforeStep) {
    btCollisionObject& object = *proxy.object;
    object.setWorldTransform(pose);
    // The step re-boxes awake objects (a body's triggers) itself; static ones are re-boxed here.
    if (!beforeStep || !object.isActive()) world_->updateSingleAabb(&object);
}

void PhysicsWorld::Watch(ColliderProxy& proxy, bool watch) {
    if (watch == (proxy.movedList != nullptr)) return;
    if (watch) {
        proxy.movedList = &movedColliders_;
        proxy.transform->AddWatch(proxy);
        return;
    }
    proxy.transform->RemoveWatch(proxy);
    proxy.movedList = nullptr;
    if (proxy.queued) {
        std::erase(movedColliders_, &proxy);
        proxy.queued = false;
    }
}

inline bool PhysicsWorld::Ride(ColliderProxy& proxy, bool beforeStep) {
    const BodyProxy& body = *proxy.body;
    // The offset holds on the same build of the body and the same transforms between trigger and body.
    if (!proxy.rideKept || proxy.rideBuild != body.builds ||
        ChainSignature(proxy.transform, body.transform) != proxy.rideSignature) {
        return false;
    }
    const std::uint64_t placement = body.transform->worldVersion();
    if (placement == proxy.rodeAt) return true;
    if (placement == body.placedAt) {
        // Bullet's pose is where the body's transform stands: it was placed or written back since.
        PlaceRider(proxy, body.body->getWorldTransform(), beforeStep);
        proxy.rodeAt = placement;
        return true;
    }
    return RideMovedBody(proxy, beforeStep);
}

bool PhysicsWorld::RideMovedBody(ColliderProxy& proxy, bool beforeStep) {
    // The body was moved by its transform, or by one above it: this sync teleports it to where its
    // transform stands. Its frame may have changed with it: the offset holds while the body keeps its
    // scale in the world and nothing above it scales unevenly.
    const BodyProxy& body = *proxy.body;
    const Transform& transform = *body.transform;
    if (transform.lossyScale() != body.scale || !CarriesRigidly(transform)) return false;
    PlaceRider(proxy, BodyPose(*body.rigidBody), beforeStep);
    proxy.rodeAt = transform.worldVersion();
    return true;
}

void PhysicsWorld::PlaceRider(ColliderProxy& proxy, const btTransform& bodyPose, bool beforeStep) {
    if (proxy.rideTurned) {
        PlaceCollider(proxy, bodyPose * proxy.rideOffset, beforeStep);
    } else {
        PlaceCollider(proxy, btTransform(bodyPose.getBasis(), bodyPose(proxy.rideOffset.getOrigin())),
                      beforeStep);
    }
}

void PhysicsWorld::SyncMoved(double fixedDeltaTime) {
    UpdateTopology();
    // Layers, parents and bodies entering the world all count as scene changes (Engine::SceneChanges):
    // while the count stays the same, a collider's layer, parent, root and owner are those it was
    // placed with, and only the colliders that moved need a look.
    const std::uint64_t sceneChanges = Engine::Current().SceneChanges();
    const bool sceneChanged = sceneChanges != syncedSceneChanges_;
    syncedSceneChanges_ = sceneChanges;
    const bool beforeStep = fixedDeltaTime > 0.0;
    if (sceneChanged) {
        for (auto& owned : colliders_) SyncCollider(*owned, true, beforeStep);
    } else {
        // In registration order, as the whole list would go: the broadphase is updated in that order.
        std::sort(movedColliders_.begin(), movedColliders_.end(),
                  [](const ColliderProxy* left, const ColliderProxy* right) { return left->id < right->id; });
        auto moved = movedColliders_.begin();
        auto syncMovedBefore = [&](std::uint64_t id) {
            for (; moved != movedColliders_.end() && (*moved)->id < id; ++moved)
                SyncCollider(**moved, false, beforeStep);
        };
        for (ColliderProxy* proxy : everyStep_) {
            syncMovedBefore(proxy->id);
            // A trigger riding its body mostly just takes the body's pose.
            if (proxy->object == nullptr || !Ride(*proxy, beforeStep))
                SyncCollider(*proxy, false, beforeStep);
        }
        syncMovedBefore(nextId_);
    }
    for (ColliderProxy* proxy : movedColliders_) proxy->queued = false;
    movedColliders_.clear();
    for (auto& owned : bodies_) {
        BodyProxy& proxy = *owned;
        Transform& transform = *proxy.transform;
        if (sceneChanged && proxy.layer != transform.gameObject().layer()) {
            proxy.rebuild = true;
            topologyChanged_ = true;
        }
        if (transform.worldVersion() != proxy.placedAt) {
            // A new root may carry other subjects: the body is rebuilt, and its pairs made anew.
            if (transform.lossyScale() != proxy.scale ||
                (sceneChanged && &transform.root() != proxy.hearing.root)) {
                for (ColliderProxy* child : proxy.colliders) child->changed = true;
                proxy.rebuild = true;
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

void PhysicsWorld::MarkChanged(ColliderProxy& proxy) {
    // A live collider is marked changed only together with the topology (UpdateTopology takes every
    // mark off), so the topology is marked where a mark is made.
    proxy.changed = true;
    topologyChanged_ = true;
}

inline void PhysicsWorld::SyncCollider(ColliderProxy& proxy, bool sceneChanged, bool beforeStep) {
    Transform& transform = *proxy.transform;
    if (sceneChanged &&
        (proxy.layer != transform.gameObject().layer() || proxy.parent != transform.parent())) {
        MarkChanged(proxy);
    }
    if (proxy.body != nullptr && proxy.object == nullptr) {
        // A child of a body's shape: only moves relative to the body matter.
        const std::uint64_t signature = ChainSignature(&transform, proxy.body->transform);
        if (signature != proxy.placedAt) MarkChanged(proxy);
    } else if (sceneChanged && proxy.body != nullptr && !proxy.changed &&
               &transform.root() == proxy.hearing.root && Ride(proxy, beforeStep)) {
        // A trigger riding its body, placed from the body's pose (the step's own pass rides it before it
        // comes here).
    } else if (transform.worldVersion() != proxy.placedAt) {
        SyncMovedCollider(proxy, sceneChanged, beforeStep);
    }
}

void PhysicsWorld::SyncMovedCollider(ColliderProxy& proxy, bool sceneChanged, bool beforeStep) {
    Transform& transform = *proxy.transform;
    // A static collider moved under a body (an ancestor re-parented) now belongs to it.
    const bool adopted = sceneChanged && proxy.body == nullptr && FindOwner(*proxy.collider) != nullptr;
    const bool newRoot = sceneChanged && &transform.root() != proxy.hearing.root;
    if (adopted || newRoot || transform.lossyScale() != proxy.scale) {
        MarkChanged(proxy);
    } else {
        PlaceCollider(proxy, ObjectPose(proxy), beforeStep);
        proxy.placedAt = transform.worldVersion();
        if (proxy.body != nullptr) KeepRide(proxy);
    }
}

void PhysicsWorld::KeepRide(ColliderProxy& proxy) {
    const BodyProxy& body = *proxy.body;
    // Made from where the transform chain has just put the trigger, against the body's pose at the same
    // transforms; a body yet to be teleported to its transform makes it at a later placement.
    proxy.rideKept = body.transform->worldVersion() == body.placedAt && CarriesRigidly(*body.transform);
    if (!proxy.rideKept) return;
    const btTransform& bodyPose = body.body->getWorldTransform();
    const btTransform& pose = proxy.object->getWorldTransform();
    // A trigger that turns with its body takes the body's rotation as it is.
    proxy.rideTurned = !TurnsWith(*proxy.transform, *body.transform);
    proxy.rideOffset = proxy.rideTurned
                           ? bodyPose.inverseTimes(pose)
                           : btTransform(btMatrix3x3::getIdentity(), bodyPose.invXform(pose.getOrigin()));
    proxy.rideSignature = ChainSignature(proxy.transform, body.transform);
    proxy.rideBuild = body.builds;
    proxy.rodeAt = body.placedAt;
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        BodyProxy& proxy = *owned;
        RigidBody& rigidBody = *proxy.rigidBody;
        if (rigidBody.isKinematic_ || !proxy.body->isActive()) continue;
        const btTransform& pose = proxy.body->getWorldTransform();
        // The same basis, to the bit, gives the same quaternion.
        if (std::memcmp(&pose.getBasis(), &proxy.writtenBasis, sizeof proxy.writtenBasis) != 0) {
            proxy.writtenBasis = pose.getBasis();
            proxy.writtenRotation = ToQuat(pose.getRotation());
        }
        const Quat rotation = proxy.writtenRotation;
        Transform& transform = *proxy.transform;
        // A body centred on its transform's origin has no offset to turn.
        Vec3 position = ToVec3(pose.getOrigin());
        if (rigidBody.centerOfMass_ != Vec3{}) position -= rotation * (rigidBody.centerOfMass_ * proxy.scale);
        transform.SetPositionAndRotation(position, rotation);
        proxy.placedAt = transform.worldVersion();
    }
}

}  // namespace platform
