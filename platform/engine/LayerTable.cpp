/*
 * Keeps layer names in a fixed array indexed by layer number, so finding a name is a linear scan
 * and finding a number a direct access. GetMask combines the two lookups NameToLayer and MaskOf.
 */
#include "platform/engine/LayerTable.h"

namespace platform {

LayerTable::LayerTable() {
    Define(0, "Default");
    Define(1, "TransparentFX");
    Define(2, "Ignore Raycast");
    Define(4, "Water");
    Define(5, "UI");
}

void LayerTable::Define(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) return;
    names_[static_cast<std::size_t>(index)] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, index 3 after construction.
    if (name.empty()) return -1;
    for (int index = 0; index < kLayerCount; ++index) {
        if (names_[static_cast<std::size_t>(index)] == name) return index;
    }
    return -1;
}

std::string_view LayerTable::LayerToName(int index) const {
    if (index < 0 || index >= kLayerCount) return {};
    return names_[static_cast<std::size_t>(index)];
}

std::uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0. "Water" and "UI" give 0x10 | 0x20 =
    // 0x30.
    for (std::string_view name : names) mask |= MaskOf(NameToLayer(name));
    return mask;
}

}  // namespace platform
