#pragma once

#include "garage/ShopItemButton.h"
#include "platform/core/Color.h"

namespace game {

// A paint colour of the shop. Bought per car: the paint stores the colour's bought mark under the car's
// key prefix.
class TZ_UI_Color : public ShopItemButton {
  public:
    // Paints the car on display with an owned colour (no charge).
    void Upgrade() { ApplyIfOwned(); }

    platform::Color color = platform::Color::White();

  protected:
    std::optional<bool> Owned() override;
    void Apply() override;
    std::string NotEnoughText(long long missing) const override;
};

}  // namespace game
