/*
 * Keeps two lists in step: the materials the slots draw with, and those among them that this
 * renderer owns. Asking for material() or materials() swaps shared materials for owned copies,
 * slot by slot, while replacing the list drops ownership of whatever left it. Pointer identity,
 * not equal content, decides ownership.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Transform.h"
#include "platform/render/LookChanges.h"

#include <algorithm>

namespace platform {

Bounds MeshRenderer::bounds() const {
    return localBounds_.Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // A null mesh keeps the previous local bounds, which then give the box that is drawn.
    if (mesh) localBounds_ = mesh->bounds();
    mesh_ = std::move(mesh);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    LookChanges().Note();
    // Compares against the new list, so it has to run after the list is replaced.
    std::erase_if(owned_.list, [this](const std::shared_ptr<Material>& instance) {
        return std::find(materials_.begin(), materials_.end(), instance) == materials_.end();
    });
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    std::vector<std::shared_ptr<Material>> list = materials_;
    if (list.empty()) {
        list.push_back(std::move(material));
    } else {
        list.front() = std::move(material);
    }
    SetSharedMaterials(std::move(list));
}

std::shared_ptr<Material> MeshRenderer::material() {
    return materials_.empty() ? nullptr : OwnSlot(0);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(material);
    const bool owned = std::find(owned_.list.begin(), owned_.list.end(), material) != owned_.list.end();
    // Null is never recorded as owned, which OwnMaterial relies on, and an instance already owned
    // is not listed twice.
    if (material && !owned) {
        owned_.list.push_back(std::move(material));
        LookChanges().Note();
    }
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    for (std::size_t slot = 0; slot < materials_.size(); ++slot) OwnSlot(slot);
    return materials_;
}

std::shared_ptr<Material> MeshRenderer::OwnSlot(std::size_t slot) {
    // A reference into the list, so assigning to it below changes the slot itself. Two slots that
    // share one material end up with two separate copies once both are asked for.
    std::shared_ptr<Material>& current = materials_.at(slot);
    if (!current) return nullptr;
    if (std::find(owned_.list.begin(), owned_.list.end(), current) != owned_.list.end()) return current;
    auto instance = std::make_shared<Material>(*current);
    instance->SetName(current->name() + " (Instance)");
    current = instance;
    owned_.list.push_back(instance);
    LookChanges().Note();
    return instance;
}

std::optional<Bounds> MeshRenderer::UnionOfBounds(const std::vector<MeshRenderer*>& renderers) {
    std::optional<Bounds> result;
    for (const MeshRenderer* renderer : renderers) {
        if (renderer == nullptr) continue;
        if (result) {
            result->Encapsulate(renderer->bounds());
        } else {
            // Starts from the first real box, because a default one would pull the origin into the
            // union.
            result = renderer->bounds();
        }
    }
    return result;
}

}  // namespace platform
