#pragma once

#include <cstdint>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btTransform;
struct btDbvtProxy;

namespace platform {

struct BodyProxy;
struct ColliderProxy;

// The objects of a physics world that a sphere sweep's filter lets through (its ignored body aside),
// kept from one sweep to the next, each with the shapes of it that pass the filter. Most of the
// broadphase is road, barriers and triggers that a sweep for the traffic's layer can never hit: testing
// these few boxes against the sweep's box costs less than walking the broadphase's trees for the same
// entries, and a listed entry's shapes are swept as they stand, without asking the filter again.
//
// The list holds for one layer mask and trigger rule while the world's objects and everyone's layers
// stay as they were. Bullet numbers every object it takes in, so the count of objects and the last
// number given tell whether any came or went (a collider or body that changes shape, owner or trigger
// flag is taken out and put back, and a body's compound shape gets or loses children only then); a game
// object's new layer counts as a scene change.
struct SweepCandidates {
    // A shape of a listed object that the filter lets through: the object's own, or a child of its
    // compound.
    struct Shape {
        const ColliderProxy* proxy = nullptr;  // the collider it stands for
        const btCollisionShape* shape = nullptr;
        const btTransform* offset = nullptr;  // a child's pose in its compound; null for the object's own
    };
    struct Entry {
        const btDbvtProxy* entry = nullptr;  // the object's, for as long as it stays in the world
        const btCollisionObject* object = nullptr;
        const BodyProxy* body = nullptr;  // the body it is or moves with; null for a static collider
        std::uint32_t firstShape = 0;     // its shapes in `shapes`
        std::uint32_t endShape = 0;
    };

    std::uint32_t layerMask = 0;
    bool hitTriggers = false;
    int objectCount = -1;
    int lastObjectNumber = 0;
    std::uint64_t sceneChanges = 0;
    std::vector<Entry> entries;
    std::vector<Shape> shapes;
};

}  // namespace platform
