/*
 * Works out sphere sweeps with plain arithmetic in two stages. SweepLine prepares the values of a
 * ray test once, then SweptBox gives the region to search and Meets rejects entries off the line.
 * SweepSphereAgainstBox finds the exact contact with one box, working in the box's own axes and
 * returning world values.
 */
#include "platform/physics/SphereSweep.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform::bullet {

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
        // Written as a negation so that a NaN length fails too.
        if (!(length > 0.0f)) return false;
        normal = offset / length;
        gap = length - rounding;
        return true;
    };
    if (!measure() || !(gap > kTouchingGap)) return std::nullopt;
    for (int step = 0; gap > kTouchingGap; ++step) {
        const btScalar approach = -travel.dot(normal);
        // Without approach the gap can't close, and the division below would blow up.
        if (step == kMaxSteps || approach <= SIMD_EPSILON) return std::nullopt;
        // A sphere of radius 0.5 starts at x = 5 and moves -10 toward a box of half extent 1 with
        // margin 0.04. The gap is 5 - 0.96 - 0.54 = 3.5, so the fraction is 0.35 and the centre
        // stops at x = 1.5, touching.
        const btScalar next = fraction + gap / approach;
        // A step too small to change the float would repeat without progress.
        if (next > 1.0f || next <= fraction) return std::nullopt;
        fraction = next;
        if (!measure()) return std::nullopt;
    }
    return SweepContact{fraction, basis * normal, pose * (nearest + normal * box.getMargin())};
}

SweepLine::SweepLine(const btVector3& from, const btVector3& to, btScalar radius)
    : from_(from), to_(to), motion_(to - from), reach_(radius, radius, radius) {
    // As Bullet's sweep has it: a sweep too short for floats goes nowhere.
    const btVector3 direction = motion_.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : motion_.normalized();
    for (int axis = 0; axis < 3; ++axis) {
        // The large value stands in for infinity on axes the line doesn't move along.
        inverseDirection_[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
        signs_[axis] = inverseDirection_[axis] < 0.0f;
    }
    // The direction has unit length, so this is the sweep's length, or zero for a sweep that goes
    // nowhere.
    lineLength_ = direction.dot(motion_);
}

void SweepLine::SweptBox(btVector3& low, btVector3& high) const {
    low = from_;
    low.setMin(to_);
    high = from_;
    high.setMax(to_);
    low -= reach_;
    high += reach_;
}

bool SweepLine::Meets(const btBroadphaseProxy& entry) const {
    // The cast holds only for entries made by btDbvtBroadphase.
    const btDbvtVolume& volume = static_cast<const btDbvtProxy&>(entry).leaf->volume;
    const btVector3 bounds[2] = {volume.Mins() - reach_, volume.Maxs() + reach_};
    btScalar entering = 1.0f;
    return btRayAabb2(from_, inverseDirection_, signs_, bounds, entering, 0.0f, lineLength_);
}

}  // namespace platform::bullet
