/*
 * Directs the car's decal slots: it gathers them anew before each operation, so slots added or
 * removed since are taken into account, and turns a decal index into a material for them. Slots
 * also call MaterialAt themselves while restoring.
 */
#include "garage/TZ_VehicleUpgrade_DecalManager.h"

#include "garage/CarParts.h"
#include "garage/TZ_VehicleUpgrade_Decal.h"

namespace game {

void TZ_VehicleUpgrade_DecalManager::CollectSlots() {
    decal = CarParts::AllBelow<TZ_VehicleUpgrade_Decal>(*this);
}

void TZ_VehicleUpgrade_DecalManager::Initialize() {
    CollectSlots();
    for (const platform::Ref<TZ_VehicleUpgrade_Decal>& slot : decal) {
        if (slot) slot->Initialize();
    }
}

void TZ_VehicleUpgrade_DecalManager::SetDecalMaterial(int index) {
    CollectSlots();
    if (!CarParts::InList(selectedIndex, decal.size(), "decal slot", *this)) return;
    TZ_VehicleUpgrade_Decal* slot = decal[selectedIndex].Get();
    if (slot == nullptr) return;
    // -1 is a valid choice of none, so it bypasses MaterialAt and its out-of-range warning.
    std::shared_ptr<platform::Material> mat = index == -1 ? nullptr : MaterialAt(index, *this);
    if (mat == nullptr) {
        slot->lastSelected = -1;
        slot->ClearDecal();
        return;
    }
    // Set before UpdateDecal, which stores this field; the other order would save the previous
    // index.
    slot->lastSelected = index;
    slot->UpdateDecal(std::move(mat));
}

void TZ_VehicleUpgrade_DecalManager::DisableAll() {
    CollectSlots();
    for (const platform::Ref<TZ_VehicleUpgrade_Decal>& slot : decal) {
        if (slot) slot->ClearDecalWithoutSave();
    }
}

std::shared_ptr<platform::Material> TZ_VehicleUpgrade_DecalManager::MaterialAt(
    int index, const platform::Component& asker) const {
    if (!CarParts::InList(index, materials.size(), "decal material", asker)) return nullptr;
    return materials[index];
}

}  // namespace game
