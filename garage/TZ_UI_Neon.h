#pragma once

#include "garage/ShopItemButton.h"

#include <string>

namespace game {

// A neon colour of the shop (index -1: no neon, always owned). Bought per car under the car's key
// prefix + the neon manager's name of the colour.
class TZ_UI_Neon : public ShopItemButton {
  public:
    // Takes the colour's name from the car's neon manager first; without a neon manager nothing happens.
    void OnEnable() override;
    // Shows an owned neon on the car on display (no charge).
    void Upgrade() { ApplyIfOwned(); }

    int index = -1;
    std::string key;

  protected:
    std::optional<bool> Owned() override;
    void Apply() override;
    std::string NotEnoughText(long long missing) const override;
};

}  // namespace game
