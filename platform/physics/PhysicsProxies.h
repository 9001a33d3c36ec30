#pragma once

// The physics world's records of colliders and bodies, shared by its source files only.

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Collider;
class RigidBody;
struct BodyProxy;

// Who would hear of a trigger pair with this side, for the pair rule: whether a listener of its
// object (or of its body's object) acts on any collider, the subjects its other listeners act on,
// and the subjects its root carries (one bit each, see PhysicsWorld::SubjectBit).
struct TriggerHearing {
    bool anyCollider = false;
    std::uint32_t subjects = 0;
    std::uint32_t carried = 0;
    const Transform* root = nullptr;  // where `carried` was read
};

// Bullet's user index tells which record its user pointer holds.
inline constexpr int kColliderObject = 0;
inline constexpr int kBodyObject = 1;

// The world's record of a collider: its Bullet shape, and its own collision object when it is static
// or a trigger (solid colliders of a body are children of the body's shape instead). While it is in the
// world as a static collider it watches its transform, and each move puts it on the world's list of
// colliders to place again (once until the world takes the list).
struct ColliderProxy final : TransformWatch {
    static constexpr std::uint64_t kNoCentre = ~std::uint64_t{0};

    void OnTransformMoved() override {
        if (queued) return;
        queued = true;
        movedList->push_back(this);
    }

    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, for the step's checks
    std::uint64_t id = 0;            // registration order; orders pairs and hits deterministically
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    BodyProxy* body = nullptr;
    int childIndex = -1;  // index in the body's shape
    // When last placed: for a child of a body's shape, the transform versions up the chain to the body;
    // for a collider with its own object, its transform's world version.
    std::uint64_t placedAt = 0;
    const Transform* parent = nullptr;
    // Its centre in its transform's parent's frame, worked out at that transform's version (see
    // Transform::PointInParent); kNoCentre when not yet worked out.
    Vec3 centreInParent{};
    std::uint64_t centreVersion = kNoCentre;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    // A trigger riding a body: its pose in the body's frame, kept while the transforms it rests on stay
    // the same (the signature, the body's build), and the body's placement it was last put at.
    btTransform rideOffset = btTransform::getIdentity();
    bool rideKept = false;
    bool rideTurned = false;  // turned against the body (else the offset's basis is the identity)
    std::uint64_t rideSignature = 0;
    std::uint64_t rideBuild = 0;
    std::uint64_t rodeAt = 0;
    int layer = 0;
    TriggerHearing hearing;  // of its own collision object
    bool inWorld = false;
    std::vector<ColliderProxy*>* movedList = nullptr;  // while it watches its transform
    bool queued = false;                               // on the moved list
    bool changed = true;                               // owner or settings to take over: placed anew
    bool shapeStale = true;                            // the shape itself to build anew (size or scale)
    std::size_t parkedSlot = 0;                        // where the parked list holds it, while parked
};

// The world's record of a rigid body.
struct BodyProxy {
    RigidBody* rigidBody = nullptr;
    Transform* transform = nullptr;  // the body's
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> colliders;  // solid colliders, in the order of the body's shape children
    std::uint64_t placedAt = 0;             // its transform's world version when last placed
    std::uint64_t builds = 0;  // grows with each rebuild (its centre of mass or scale may differ)
    Vec3 scale{1.0f, 1.0f, 1.0f};
    Vec3 preStepVelocity{};
    // The rotation last written back and the basis it was taken from (at first none's): most bodies
    // do not turn in a step, and their basis is not taken to a quaternion again.
    btMatrix3x3 writtenBasis{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    TriggerHearing hearing;  // of all its solid colliders

    bool inWorld = false;
    bool rebuild = true;
    std::size_t parkedSlot = 0;
};

// The collider a Bullet object stands for; for a body's compound shape, the child at `childIndex`
// (the first one when the index is out of range).
inline ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderProxy*>(object->getUserPointer());
    auto* body = static_cast<BodyProxy*>(object->getUserPointer());
    if (body == nullptr || body->colliders.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->colliders.size())
        return body->colliders.front();
    return body->colliders[static_cast<std::size_t>(childIndex)];
}

// The broadphase's pair rule: pairs that can produce neither a contact nor a callback that does
// anything (two static colliders, two parts of one body, layers the matrix keeps apart, solids
// without a dynamic body, triggers that no listener on either side acts on) are never made, so they
// never reach the narrowphase.
std::unique_ptr<btOverlapFilterCallback> MakePairFilter();

}  // namespace platform
