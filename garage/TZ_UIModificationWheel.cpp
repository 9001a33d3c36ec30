/*
 * Handles one wheel of the catalogue as a shop button. The presence of its key in the preferences
 * is the ownership mark shared by the methods: OnClick buys while the key is absent and fits the
 * wheel once it is there, and Update turns the same mark into "UNLOCKED" or the price.
 */
#include "garage/TZ_UIModificationWheel.h"

#include "game/TZ_API.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "garage/TZ_Wheels.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

void TZ_UIModificationWheel::Start() {
    priceLabel = GetComponentInChildren<platform::Text>(true);
    if (priceLabel) priceImage = platform::Image::NearestAtOrAbove(priceLabel->gameObject());
}

std::optional<int> TZ_UIModificationWheel::wheelPrice() const {
    const TZ_Wheels* catalogue = TZ_Wheels::Instance();
    // The negative test must stay ahead of the cast to std::size_t below, which would turn -1 into
    // a huge index.
    if (catalogue == nullptr || wheelIndex < 0 || wheelIndex >= static_cast<int>(catalogue->wheels.size()))
        return std::nullopt;
    return catalogue->wheels[static_cast<std::size_t>(wheelIndex)].price;
}

void TZ_UIModificationWheel::OnClick() {
    if (!platform::Preferences().HasKey(OwnedKey())) {
        BuyWheel();
        return;
    }
    if (auto* wheels = platform::FindObjectOfType<TZ_VehicleUpgrade_WheelManager>())
        wheels->UpdateWheel(wheelIndex);
}

void TZ_UIModificationWheel::BuyWheel() {
    const std::optional<int> price = wheelPrice();
    // The warning is logged here, once per purchase attempt; Update meets the same empty price
    // every frame and just leaves the display as it was.
    if (!price) {
        platform::Log::Warning("TZ_UIModificationWheel: the wheel catalogue has no wheel {}", wheelIndex);
        return;
    }
    const int coins = TZ_API::GetCurrency();
    if (coins < *price) {
        TZ_UIInfoDisplayer::ShowNotEnoughCoins("You need " +
                                               std::to_string(static_cast<long long>(*price) - coins) +
                                               " more coins to buy this wheel");
        return;
    }
    // Ownership tests look only for the key, so the stored value 1 carries no meaning of its own.
    platform::Preferences().SetInt(OwnedKey(), 1);
    TZ_API::ConsumeCurrency(*price);
}

void TZ_UIModificationWheel::Update() {
    const std::optional<int> price = wheelPrice();
    if (!price) return;
    platform::PreferenceStore& store = platform::Preferences();
    // A price of 0 or less writes the mark without a purchase; the HasKey test keeps this from
    // being repeated each frame.
    if (*price <= 0 && !store.HasKey(OwnedKey())) store.SetInt(OwnedKey(), 1);
    const bool owned = store.HasKey(OwnedKey());
    if (priceImage && priceImage->gameObject().activeSelf() == owned)
        priceImage->gameObject().SetActive(!owned);
    const std::string text = owned ? "UNLOCKED" : std::to_string(*price);
    if (priceLabel && priceLabel->text() != text) priceLabel->SetText(text);
}

}  // namespace game
