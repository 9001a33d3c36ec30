#pragma once

#include "garage/ShopItemButton.h"

namespace game {

// A decal of the shop. Bought once for every car, under "Decal_" + its index.
class TZ_UI_SetDecal : public ShopItemButton {
  public:
    // Puts an owned decal on the selected slot of the car on display (no charge); without a decal
    // manager nothing happens.
    void SetDecal() { ApplyIfOwned(); }

    int index = 0;

  protected:
    std::optional<bool> Owned() override;
    void Apply() override;
    void Purchase() override;
    std::string NotEnoughText(long long missing) const override;

  private:
    std::string OwnedKey() const { return "Decal_" + std::to_string(index); }
};

}  // namespace game
