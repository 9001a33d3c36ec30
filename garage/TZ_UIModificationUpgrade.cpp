/*
 * Sells one performance step for the car on display. Update polls the car's level each frame to
 * set fullyUpgraded and the price display, OnClick uses that flag as a quick filter, and
 * BuyUpgrade looks up the car and its level anew before it upgrades and charges. LevelOf and
 * Upgrade translate the button's class into the matching level and upgrade call, so a new class
 * needs a case in both.
 */
#include "garage/TZ_UIModificationUpgrade.h"

#include "game/TZ_API.h"
#include "garage/PerformanceUpgrade.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/engine/World.h"

#include <optional>
#include <string>

namespace game {
namespace {

// The car's level of the class, or for nitro 5 when owned and 0 when not; nullopt for another class.
std::optional<int> LevelOf(const TZ_VehicleUpgrade_UpgradeManager& upgrades,
                           TZ_UIModificationUpgrade::UpgradeClass upgradeClass) {
    using UpgradeClass = TZ_UIModificationUpgrade::UpgradeClass;
    switch (upgradeClass) {
        case UpgradeClass::Engine:
            return upgrades.engineLevel;
        case UpgradeClass::Handling:
            return upgrades.handlingLevel;
        case UpgradeClass::Brake:
            return upgrades.brakeLevel;
        case UpgradeClass::NOS:
            // Placing the flag at the two ends of the level scale lets the kMaxLevel tests below
            // work for nitro as for the other classes.
            return upgrades.nosState ? PerformanceUpgrade::kMaxLevel : 0;
        case UpgradeClass::Speed:
            return upgrades.speedLevel;
    }
    return std::nullopt;
}

void Upgrade(TZ_VehicleUpgrade_UpgradeManager& upgrades,
             TZ_UIModificationUpgrade::UpgradeClass upgradeClass) {
    using UpgradeClass = TZ_UIModificationUpgrade::UpgradeClass;
    switch (upgradeClass) {
        case UpgradeClass::Engine:
            upgrades.UpgradeEngine();
            break;
        case UpgradeClass::Handling:
            upgrades.UpgradeHandling();
            break;
        case UpgradeClass::Brake:
            upgrades.UpgradeBrake();
            break;
        case UpgradeClass::NOS:
            upgrades.UpgradeNOS();
            break;
        case UpgradeClass::Speed:
            upgrades.UpgradeSpeed();
            break;
    }
}

void SetText(platform::Text& label, const std::string& text) {
    // Update calls this every frame, so the label is written only when its text changes.
    if (label.text() != text) label.SetText(text);
}

}  // namespace

void TZ_UIModificationUpgrade::Awake() {
    if (priceLabel) priceImage = platform::Image::NearestAtOrAbove(priceLabel->gameObject());
}

void TZ_UIModificationUpgrade::OnEnable() {
    applier = platform::FindObjectOfType<TZ_ModApplier>();
}

void TZ_UIModificationUpgrade::OnClick() {
    // Coins equal to the price are enough. The flag is as old as the last Update, which is why
    // BuyUpgrade checks the level itself.
    if (TZ_API::GetCurrency() < upgradePrice || fullyUpgraded) return;
    BuyUpgrade();
}

void TZ_UIModificationUpgrade::BuyUpgrade() {
    TZ_ModApplier* car = platform::FindObjectOfType<TZ_ModApplier>();
    const int coins = TZ_API::GetCurrency();
    if (coins < upgradePrice) {
        // Widened before subtracting so the difference cannot overflow an int; a price of 2500
        // with 1800 coins asks for 700 more.
        TZ_UIInfoDisplayer::ShowNotEnoughCoins("You need " +
                                               std::to_string(static_cast<long long>(upgradePrice) - coins) +
                                               " more coins to purchase this upgrade");
        return;
    }
    TZ_VehicleUpgrade_UpgradeManager* upgrades = car != nullptr ? car->upgradeManager() : nullptr;
    if (upgrades == nullptr) return;
    const std::optional<int> level = LevelOf(*upgrades, upgradeClass);
    // A class without a level and a car already at the maximum both leave before anything is
    // charged.
    if (!level || *level >= PerformanceUpgrade::kMaxLevel) return;
    Upgrade(*upgrades, upgradeClass);
    TZ_API::ConsumeCurrency(upgradePrice);
}

void TZ_UIModificationUpgrade::Update() {
    TZ_VehicleUpgrade_UpgradeManager* upgrades = applier ? applier->upgradeManager() : nullptr;
    if (upgrades == nullptr) return;
    // For an unknown class there is no level, and fullyUpgraded keeps its former value.
    if (const std::optional<int> level = LevelOf(*upgrades, upgradeClass))
        fullyUpgraded = *level >= PerformanceUpgrade::kMaxLevel;
    // Equal values mean the image is in the wrong state: active while fully upgraded, or hidden
    // while a step is still for sale. Only then is it switched.
    if (priceImage && priceImage->gameObject().activeSelf() == fullyUpgraded)
        priceImage->gameObject().SetActive(!fullyUpgraded);
    if (priceLabel) SetText(*priceLabel, fullyUpgraded ? "UPGRADED" : std::to_string(upgradePrice));
}

}  // namespace game
