#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Draws a mesh with a list of material slots. Without a mesh it draws a box of its local bounds in
// its last material; with one, each part of the mesh in the material of the part's slot.
//
// Materials: the shared list holds materials that other renderers may use too; `material()` and
// `materials()` hand out the renderer's own instances, copied from the shared ones on first access
// and kept from then on (the list then holds the copy). A material given through SetMaterial counts
// as the renderer's own. A copied renderer shares the materials but owns none of them, so its first
// `material()` makes its own copy. A change of the list, or of which of its materials the renderer
// owns, is a change of the look (LookChanges).
class MeshRenderer final : public Component {
  public:
    // The mesh's box in the object's own space.
    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    // The shapes drawn; null draws the local box. Setting a mesh sets the local bounds to its box.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    // The axis-aligned world box around the local box carried through the object's world matrix.
    Bounds bounds() const;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    // Replaces the whole list; the renderer keeps owning those of its instances that are still in it.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot (null when the list is empty); setting it fills an empty list.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    std::shared_ptr<Material> material();
    // What material() would hand out without making a copy: the first slot when it is the renderer's
    // own instance already; null otherwise. Makes nothing (for a caller checking every frame).
    const Material* OwnMaterial() const {
        if (materials_.empty()) return nullptr;
        const Material* first = materials_.front().get();
        for (const auto& own : owned_.list) {  // never null
            if (own.get() == first) return first;
        }
        return nullptr;
    }
    void SetMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> materials();

    // The box around the world bounds of all the renderers; none for an empty list. Null entries are skipped.
    static std::optional<Bounds> UnionOfBounds(const std::vector<MeshRenderer*>& renderers);

    int lightmapIndex = -1;  // -1: not light-mapped
    Vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

  private:
    // The instances this renderer made or was given as its own; a copied renderer owns none.
    struct OwnedMaterials {
        OwnedMaterials() = default;
        OwnedMaterials(const OwnedMaterials&) : OwnedMaterials() {}
        OwnedMaterials& operator=(const OwnedMaterials&) = delete;

        std::vector<std::shared_ptr<Material>> list;
    };

    std::shared_ptr<Material> OwnSlot(std::size_t slot);

    Bounds localBounds_;
    std::shared_ptr<const Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    OwnedMaterials owned_;
};

}  // namespace platform
