#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshShape.h"

#include <vector>

namespace platform {

// One solid of a mesh: the unit shape carried into the mesh's space by `placement`, coloured by the
// material in slot `materialSlot` of the renderer that draws it (a slot past the end of the
// renderer's list takes its last material).
struct MeshPart {
    MeshShape shape = MeshShape::Box;
    Mat4 placement{1.0f};
    int materialSlot = 0;
};

// A model made of a handful of shapes. Renderers share a mesh once it is built
// (std::shared_ptr<const Mesh>).
class Mesh {
  public:
    // Adds `shape` filling `box`, turned by `rotation` about the box's centre.
    Mesh& Add(MeshShape shape, const Bounds& box, int materialSlot, Quat rotation = math::Identity());

    const std::vector<MeshPart>& parts() const { return parts_; }
    // The axis-aligned box around every part (a point at the origin while there are none).
    const Bounds& bounds() const { return bounds_; }

  private:
    std::vector<MeshPart> parts_;
    Bounds bounds_;
};

}  // namespace platform
