/*
 * Connects a neon button to the neon manager in the scene, which supplies the colour's key name
 * and shows the chosen neon.
 */
#include "garage/TZ_UI_Neon.h"

#include "garage/CarParts.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "platform/engine/World.h"

namespace game {

void TZ_UI_Neon::OnEnable() {
    const auto* neons = platform::FindObjectOfType<TZ_VehicleUpgrade_NeonManager>();
    if (neons == nullptr) return;
    // An index without a name, such as -1, leaves the key as it was.
    if (const std::string* name = neons->ColorName(index)) key = *name;
    CheckPurchase();
}

std::optional<bool> TZ_UI_Neon::Owned() {
    if (index == -1) return true;
    const auto* neons = platform::FindObjectOfType<TZ_VehicleUpgrade_NeonManager>();
    // A missing manager counts as not owned, and the && keeps it from being dereferenced.
    return neons != nullptr && platform::Preferences().HasKey(CarParts::CarKey(*neons, key));
}

void TZ_UI_Neon::Apply() {
    if (auto* neons = platform::FindObjectOfType<TZ_VehicleUpgrade_NeonManager>()) neons->Upgrade(index);
    CheckPurchase();
}

std::string TZ_UI_Neon::NotEnoughText(long long missing) const {
    return "You have to earn " + std::to_string(missing) + " more coins to purchase this neon";
}

}  // namespace game
