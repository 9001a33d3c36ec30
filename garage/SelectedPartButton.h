#pragma once

#include "garage/CarParts.h"
#include "garage/ShopItemButton.h"
#include "platform/engine/World.h"

#include <string_view>

namespace game {

// A shop button for one of a car's exclusive parts (siren, spoiler), of which the car shows the selected
// one. A bought part is marked per car under CarKeyPrefix + the bought key + its index, so it stays
// bought after another is chosen; index -1 (none) is always owned.
template <typename Manager>
class SelectedPartButton : public ShopItemButton {
  public:
    // Shows an owned part on the car on display (no charge).
    void Upgrade() { ApplyIfOwned(); }

    int index = -1;

  protected:
    SelectedPartButton(std::string_view selectionKey, std::string_view boughtKey)
        : selectionKey_(selectionKey), boughtKey_(boughtKey) {}
    SelectedPartButton(const SelectedPartButton&) = default;

    std::optional<bool> Owned() override {
        const Manager* parts = platform::FindObjectOfType<Manager>();
        if (parts == nullptr) return std::nullopt;
        if (index == -1) return true;
        platform::PreferenceStore& store = platform::Preferences();
        const std::string bought = BoughtKey(*parts);
        if (store.GetInt(bought, 0) == 1) return true;
        // Stores of earlier versions kept only the selection, which only a purchase could make.
        const std::string selection = CarParts::CarKey(*parts, selectionKey_);
        if (!store.HasKey(selection) || store.GetInt(selection, -1) != index) return false;
        store.SetInt(bought, 1);
        return true;
    }
    void Purchase() override {
        if (const Manager* parts = platform::FindObjectOfType<Manager>())
            platform::Preferences().SetInt(BoughtKey(*parts), 1);
        Apply();
    }
    void Apply() override {
        if (Manager* parts = platform::FindObjectOfType<Manager>()) parts->Upgrade(index);
        CheckPurchase();
    }

  private:
    std::string BoughtKey(const Manager& parts) const {
        return CarParts::CarKey(parts, boughtKey_) + std::to_string(index);
    }

    std::string_view selectionKey_;
    std::string_view boughtKey_;
};

}  // namespace game
