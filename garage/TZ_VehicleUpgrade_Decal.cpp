/*
 * Keeps three things in step for one decal slot: the index in lastSelected, the stored preference
 * and the material on the renderer. Initialize goes from the stored index to the material, while a
 * new choice comes from the manager and is stored here.
 */
#include "garage/TZ_VehicleUpgrade_Decal.h"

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
    // The object's name is part of the key, so renaming a slot object leaves its stored choice
    // behind.
    lastSelected = platform::Preferences().GetInt(CarParts::CarKey(*this, gameObject().name()), -1);
    if (lastSelected == -1) {
        ShowEmpty();
        return;
    }
    const TZ_VehicleUpgrade_DecalManager* owner = manager();
    std::shared_ptr<platform::Material> mat = owner ? owner->MaterialAt(lastSelected, *this) : nullptr;
    if (mat == nullptr) {
        lastSelected = -1;
        ShowEmpty();
        return;
    }
    UpdateDecal(std::move(mat));
}

void TZ_VehicleUpgrade_Decal::UpdateDecal(std::shared_ptr<platform::Material> mat) {
    Show(std::move(mat));
    // Stores lastSelected, not anything derived from `mat`, so the caller must set that field
    // first, as SetDecalMaterial does.
    platform::Preferences().SetInt(CarParts::CarKey(*this, gameObject().name()), lastSelected);
}

void TZ_VehicleUpgrade_Decal::ClearDecal() {
    // Writes -1 directly and leaves lastSelected alone; the manager resets that field before
    // calling.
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
