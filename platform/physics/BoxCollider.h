#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box shape of `size` (local units, scaled by the object's world scale) around `center`.
class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

    // Centre of the box in world space.
    Vec3 worldCenter() const;
    // Half sizes of the box in world units, along its own axes.
    Vec3 worldHalfExtents() const;

    Bounds bounds() const override;
    Vec3 ClosestPoint(Vec3 point) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 worldScale) const override;

  private:
    Vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
