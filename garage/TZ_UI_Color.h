#pragma once

#include "garage/ShopItemButton.h"
#include "platform/core/Color.h"

namespace game {

// A paint colour of the shop. Bought per car: the paint stores the colour's bought mark under the car's
// key prefix.
class TZ_UI_Color : public ShopItemButton {
  public:
    // Paints the car on display (no charge).
    void Upgrade();

    platform::Color color = platform::Color::White();

  protected:
    std::optional<bool> Owned() override;
    void Apply() override { Upgrade(); }
    std::string NotEnoughText(long long missing) const override;
};

}  // namespace game
