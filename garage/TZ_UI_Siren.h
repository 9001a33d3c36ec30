/*
 * Binds the shared part button to the siren manager by giving it the siren's two names and its own
 * message for missing coins.
 */
#pragma once

#include "garage/SelectedPartButton.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"

namespace game {

// A siren of the shop (index -1: none).
class TZ_UI_Siren : public SelectedPartButton<TZ_VehicleUpgrade_SirenManager> {
  public:
    TZ_UI_Siren() : SelectedPartButton("SelectedSiren", "OwnedSiren") {}
    TZ_UI_Siren(const TZ_UI_Siren&) = default;

  protected:
    std::string NotEnoughText(long long missing) const override {
        return "You have to earn " + std::to_string(missing) + " more coins to purchase this siren";
    }
};

}  // namespace game
