#pragma once

#include "garage/SelectedPartButton.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"

namespace game {

// A spoiler of the shop (index -1: none). Shown as owned it hides its lock and price line.
class TZ_UI_Spoiler : public SelectedPartButton<TZ_VehicleUpgrade_SpoilerManager> {
  public:
    TZ_UI_Spoiler() : SelectedPartButton("SelectedSpoiler", "OwnedSpoiler") {}
    TZ_UI_Spoiler(const TZ_UI_Spoiler&) = default;

    platform::Ref<platform::GameObject> Lock;
    platform::Ref<platform::GameObject> PriceLine;

  protected:
    void OnShownOwned() override {
        if (Lock) Lock->SetActive(false);
        if (PriceLine) PriceLine->SetActive(false);
    }
    std::string NotEnoughText(long long missing) const override {
        return "You need " + std::to_string(missing) + " more coins to purchase this spoiler";
    }
};

}  // namespace game
