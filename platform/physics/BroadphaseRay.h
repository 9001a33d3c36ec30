#pragma once

// A ray through the world exactly as Bullet's own ray test makes it, for less. Bullet walks its two
// broadphase trees testing the ray against the box of every node on the way down; here the same trees
// are walked in the same order by the cheaper box-against-box test, with the box around the ray made
// larger than rounding can reach, and only the entries found there take Bullet's ray-against-box test,
// computed as Bullet computes it. So the callback is asked about the same entries in the same order,
// and each shape is tested and reported as in Bullet's walk, to the bit.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <LinearMath/btAabbUtil2.h>
#include <algorithm>

namespace platform::bullet {

class BroadphaseRay final : public btDbvt::ICollide {
  public:
    BroadphaseRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
        : from_(from), callback_(callback) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        // Bullet's own setup of the walk along the ray.
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            inverse_[axis] =
                direction[axis] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[axis];
            signs_[axis] = inverse_[axis] < 0.0 ? 1u : 0u;
        }
        lambdaMax_ = direction.dot(to - from);
        // Rounding in that test reaches a few float steps of the coordinates past the ray's ends.
        btVector3 extent = from.absolute();
        extent.setMax(to.absolute());
        const btScalar reach =
            btScalar(1e-3) + btScalar(1e-5) * std::max({extent.x(), extent.y(), extent.z()});
        const btVector3 margin(reach, reach, reach);
        btVector3 low = from;
        btVector3 high = from;
        low.setMin(to);
        high.setMax(to);
        box_ = btDbvtVolume::FromMM(low - margin, high + margin);
    }

    void Walk(const btDbvtBroadphase& broadphase) {
        broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, box_, *this);
        broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root, box_, *this);
    }

    void Process(const btDbvtNode* leaf) override {
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        if (!btRayAabb2(from_, inverse_, signs_, bounds, tmin, 0.0f, lambdaMax_)) return;
        if (callback_.m_closestHitFraction == btScalar(0.0)) return;
        const btBroadphaseProxy* entry = static_cast<const btDbvtProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(entry->m_clientObject);
        if (!callback_.needsCollision(object->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback_);
    }

  private:
    btVector3 from_;
    btTransform fromPose_;
    btTransform toPose_;
    btVector3 inverse_;
    unsigned int signs_[3];
    btScalar lambdaMax_;
    btDbvtVolume box_;
    btCollisionWorld::RayResultCallback& callback_;
};

}  // namespace platform::bullet
