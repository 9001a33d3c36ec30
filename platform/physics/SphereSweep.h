#pragma once

// A sphere swept through a Bullet world in closed form, as Bullet's convex sweep meets boxes: the
// engine's sphere casts use it, and a benchmark's bare Bullet world sweeps with it too.

#include <btBulletCollisionCommon.h>

#include <optional>

namespace platform::bullet {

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
                                                  const btTransform& pose);

// The line of a sweep, and Bullet's own test of a broadphase entry against it. Bullet walks its
// broadphase along the line; asking it for the entries in the box around the whole sweep costs less,
// and those whose boxes the line misses (beside a slanted sweep) are left out again by Meets.
class SweepLine {
  public:
    SweepLine(const btVector3& from, const btVector3& to, btScalar radius);

    const btVector3& from() const { return from_; }
    const btVector3& to() const { return to_; }
    const btVector3& motion() const { return motion_; }
    // The box around the whole sweep, sphere included.
    void SweptBox(btVector3& low, btVector3& high) const;
    // The line through the entry's box (as the world's tree broadphase keeps it, with its margins)
    // grown by the sphere's box.
    bool Meets(const btBroadphaseProxy& entry) const;

  private:
    btVector3 from_;
    btVector3 to_;
    btVector3 motion_;
    btVector3 reach_;
    btVector3 inverseDirection_;
    unsigned int signs_[3] = {};
    btScalar lineLength_ = 0.0f;
};

}  // namespace platform::bullet
