#pragma once

#include <cstdint>
#include <vector>

struct btBroadphaseProxy;

namespace platform {

struct BodyProxy;

// The objects of a physics world that a sphere sweep's filter lets through (its ignored body aside),
// kept from one sweep to the next. Most of the broadphase is road, barriers and triggers that a sweep
// for the traffic's layer can never hit: testing these few boxes against the sweep's box costs less
// than walking the broadphase's trees for the same entries.
//
// The list holds for one layer mask and trigger rule while the world's objects and everyone's layers
// stay as they were. Bullet numbers every object it takes in, so the count of objects and the last
// number given tell whether any came or went (a collider or body that changes shape, owner or trigger
// flag is taken out and put back); a game object's new layer counts as a scene change.
struct SweepCandidates {
    struct Entry {
        const btBroadphaseProxy* entry = nullptr;  // the object's, for as long as it stays in the world
        const BodyProxy* body = nullptr;           // the body it is or moves with; null for a static collider
    };

    std::uint32_t layerMask = 0;
    bool hitTriggers = false;
    int objectCount = -1;
    int lastObjectNumber = 0;
    std::uint64_t sceneChanges = 0;
    std::vector<Entry> entries;
};

}  // namespace platform
