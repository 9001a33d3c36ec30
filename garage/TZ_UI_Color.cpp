/*
 * Ties a paint button to the paint manager found in the scene: ownership is read from the
 * preferences under that car's key, and applying goes through the manager before the purchase
 * state is checked again.
 */
#include "garage/TZ_UI_Color.h"

#include "garage/CarParts.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"
#include "garage/TZ_VehicleUpgrade_PaintManager.h"
#include "platform/engine/World.h"

namespace game {

std::optional<bool> TZ_UI_Color::Owned() {
    const auto* paint = platform::FindObjectOfType<TZ_VehicleUpgrade_PaintManager>();
    if (paint == nullptr) return std::nullopt;
    const std::string colorKey = CarParts::CarKey(*paint, "BodyColor");
    const platform::PreferenceStore& store = platform::Preferences();
    // Both keys must exist, the car's stored colour and the mark that UpdatePaint writes for this
    // exact colour.
    return store.HasKey(colorKey) && store.HasKey(colorKey + TZ_VehicleUpgrade_Paint::ColorText(color));
}

void TZ_UI_Color::Apply() {
    if (auto* paint = platform::FindObjectOfType<TZ_VehicleUpgrade_PaintManager>()) paint->Paint(color);
    CheckPurchase();
}

std::string TZ_UI_Color::NotEnoughText(long long missing) const {
    return "You need " + std::to_string(missing) + " more coins to purchase this paint";
}

}  // namespace game
