/*
 * Runs a shop button's press: Owned decides between Apply and Buy, and Buy checks the coins,
 * charges and then calls Purchase, all steps that derived buttons supply or extend.
 */
#include "garage/ShopItemButton.h"

#include "game/TZ_API.h"
#include "game/TZ_CreateAudioSource.h"
#include "garage/TZ_UIInfoDisplayer.h"

namespace game {

void ShopItemButton::OnEnable() {
    CheckPurchase();
}

void ShopItemButton::CheckPurchase() {
    const std::optional<bool> owned = Owned();
    // Without a manager the button keeps the state it last showed.
    if (!owned) return;
    purchased = *owned;
    if (buyButton) buyButton->SetActive(!purchased);
    if (priceText) priceText->SetText(purchased ? std::string() : std::to_string(price));
    if (purchased) OnShownOwned();
}

void ShopItemButton::OnClick() {
    const std::optional<bool> owned = Owned();
    if (!owned) return;  // the car has nowhere to put it
    if (*owned) {
        Apply();
    } else {
        Buy();
    }
}

void ShopItemButton::ApplyIfOwned() {
    if (Owned().value_or(false)) Apply();
}

void ShopItemButton::Buy() {
    const int coins = TZ_API::GetCurrency();
    if (coins < price) {
        // Widened before the subtraction so that it cannot overflow int. With price 5000 and 3200
        // coins the text is given 1800.
        TZ_UIInfoDisplayer::ShowNotEnoughCoins(NotEnoughText(static_cast<long long>(price) - coins));
        return;
    }
    TZ_API::ConsumeCurrency(price);
    Purchase();
    if (purchaseSound) {
        TZ_CreateAudioSource::NewAudioSource(gameObject(), purchaseSound->name(), 0.0f, 0.0f, 1.0f,
                                             purchaseSound, false, true, true);
    }
}

}  // namespace game
