/*
 * Places each unit shape by scaling, then turning, then moving it, and grows the mesh's box around
 * it.
 */
#include "platform/render/Mesh.h"

namespace platform {

Mesh& Mesh::Add(MeshShape shape, const Bounds& box, int materialSlot, Quat rotation) {
    const Mat4 placement =
        glm::scale(glm::translate(Mat4(1.0f), box.center) * glm::mat4_cast(rotation), box.size());
    const Bounds around = Bounds({}, Vec3(1.0f)).Transformed(placement);
    if (parts_.empty()) {
        // The default box is a point at the origin; encapsulating from it would stretch the result
        // to there.
        bounds_ = around;
    } else {
        bounds_.Encapsulate(around);
    }
    parts_.push_back({shape, placement, materialSlot});
    return *this;
}

}  // namespace platform
