#pragma once

// A sphere swept through a Bullet world in closed form, as Bullet's convex sweep meets boxes: the
// engine's sphere casts use it, and a benchmark's bare Bullet world sweeps with it too. All inline:
// each cast makes a line and tests every entry and box it meets.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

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
inline std::optional<SweepContact> SweepSphereAgainstBox(const btVector3& from, const btVector3& motion,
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

inline SweepLine::SweepLine(const btVector3& from, const btVector3& to, btScalar radius)
    : from_(from), to_(to), motion_(to - from), reach_(radius, radius, radius) {
    // As Bullet's sweep has it: a sweep too short for floats goes nowhere.
    const btVector3 direction = motion_.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : motion_.normalized();
    for (int axis = 0; axis < 3; ++axis) {
        inverseDirection_[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
        signs_[axis] = inverseDirection_[axis] < 0.0f;
    }
    lineLength_ = direction.dot(motion_);
}

inline void SweepLine::SweptBox(btVector3& low, btVector3& high) const {
    low = from_;
    low.setMin(to_);
    high = from_;
    high.setMax(to_);
    low -= reach_;
    high += reach_;
}

inline bool SweepLine::Meets(const btBroadphaseProxy& entry) const {
    const btDbvtVolume& volume = static_cast<const btDbvtProxy&>(entry).leaf->volume;
    const btVector3 bounds[2] = {volume.Mins() - reach_, volume.Maxs() + reach_};
    btScalar entering = 1.0f;
    return btRayAabb2(from_, inverseDirection_, signs_, bounds, entering, 0.0f, lineLength_);
}

}  // namespace platform::bullet
