#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

// The common part of the customisation screen's cosmetic shop buttons (paint, neon, decal, siren,
// spoiler): it shows the item's price or its owned state, applies the item to the car on display and
// sells it for coins. Each button reaches the car on display through the first manager of its kind in
// the open scene (only that car is active). Nothing is applied without a charge unless the car owns it.
class ShopItemButton : public platform::Behaviour {
  public:
    void OnEnable() override;

    // The owned test and its display.
    void CheckPurchase();
    // A press anywhere on the item's tile: an owned item is applied, any other goes through Buy.
    void OnClick();
    // Charges the price, then buys the item; the not-enough-money popup when coins are short.
    void Buy();

    int price = 5000;
    bool purchased = false;
    platform::Ref<platform::GameObject> buyButton;
    platform::Ref<platform::Text> priceText;
    std::shared_ptr<const platform::AudioClip> purchaseSound;

  protected:
    ShopItemButton() = default;
    ShopItemButton(const ShopItemButton&) = default;

    // Whether the item is owned; nullopt when the car has no manager for it (the check then does nothing).
    virtual std::optional<bool> Owned() = 0;
    virtual void OnShownOwned() {}
    // Applies the item to the car without charging; ends with the owned test.
    virtual void Apply() = 0;
    // The members' public apply operation: applies the item only when the car owns it.
    void ApplyIfOwned();
    // What a paid purchase does: by default the item is applied (its manager stores the marks).
    virtual void Purchase() { Apply(); }
    // The popup's text for `missing` coins.
    virtual std::string NotEnoughText(long long missing) const = 0;
};

}  // namespace game
