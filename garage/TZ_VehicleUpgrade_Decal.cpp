/*
 * Shows and stores the decal of one slot. Initialize turns the stored index into a material of the
 * manager's list, and both the filled and the empty path end in Show, which alone touches the
 * renderer. The material and lastSelected travel separately: a caller sets lastSelected before
 * UpdateDecal, which stores that field.
 */
#include "garage/TZ_VehicleUpgrade_Decal.h"

#include "game/StoredValues.h"
#include "garage/CarParts.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace game {

TZ_VehicleUpgrade_DecalManager* TZ_VehicleUpgrade_Decal::manager() {
    if (!_decalManager) _decalManager = GetComponentInParent<TZ_VehicleUpgrade_DecalManager>(true);
    return _decalManager.Get();
}

void TZ_VehicleUpgrade_Decal::Initialize() {
    const TZ_VehicleUpgrade_DecalManager* owner = manager();
    const int count = owner ? static_cast<int>(owner->materials.size()) : 0;
    // With three materials the range is -1 to 2, so a stored 3 gives -1. Without a manager the
    // count is 0 and only -1 is possible, so owner is not dereferenced below.
    lastSelected = StoredValues::IntIn(CarParts::CarKey(*this, gameObject().name()), -1, count - 1, -1);
    std::shared_ptr<platform::Material> mat = lastSelected == -1 ? nullptr : owner->materials[lastSelected];
    if (mat == nullptr) {
        lastSelected = -1;
        ShowEmpty();
        return;
    }
    UpdateDecal(std::move(mat));
}

void TZ_VehicleUpgrade_Decal::UpdateDecal(std::shared_ptr<platform::Material> mat) {
    Show(std::move(mat));
    platform::Preferences().SetInt(CarParts::CarKey(*this, gameObject().name()), lastSelected);
}

void TZ_VehicleUpgrade_Decal::ClearDecal() {
    platform::Preferences().SetInt(CarParts::CarKey(*this, gameObject().name()), -1);
    ShowEmpty();
}

void TZ_VehicleUpgrade_Decal::ClearDecalWithoutSave() {
    ShowEmpty();
}

void TZ_VehicleUpgrade_Decal::ShowEmpty() {
    const TZ_VehicleUpgrade_DecalManager* owner = manager();
    Show(owner ? owner->nullMaterial : nullptr);
}

void TZ_VehicleUpgrade_Decal::Show(std::shared_ptr<platform::Material> mat) {
    if (!_decalRenderer) _decalRenderer = GetComponentInChildren<platform::MeshRenderer>();
    if (platform::MeshRenderer* renderer = _decalRenderer.Get()) renderer->SetSharedMaterial(std::move(mat));
}

}  // namespace game
