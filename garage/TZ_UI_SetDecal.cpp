/*
 * Fits and buys a decal whose ownership is a single preference key without a car prefix, so Owned
 * needs no decal manager.
 */
#include "garage/TZ_UI_SetDecal.h"

#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "platform/engine/World.h"

namespace game {

std::optional<bool> TZ_UI_SetDecal::Owned() {
    return platform::Preferences().HasKey(OwnedKey());
}

void TZ_UI_SetDecal::Apply() {
    auto* decals = platform::FindObjectOfType<TZ_VehicleUpgrade_DecalManager>();
    if (decals == nullptr) return;
    decals->SetDecalMaterial(index);
    CheckPurchase();
}

void TZ_UI_SetDecal::Purchase() {
    // Written first, so Owned is already true when Apply reaches CheckPurchase.
    platform::Preferences().SetInt(OwnedKey(), 1);
    Apply();
}

std::string TZ_UI_SetDecal::NotEnoughText(long long missing) const {
    return "You have to earn " + std::to_string(missing) + " more coins to purchase this decal";
}

}  // namespace game
