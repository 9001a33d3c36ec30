#pragma once

#include "garage/CarParts.h"
#include "garage/ShopItemButton.h"
#include "platform/engine/World.h"

#include <string_view>

namespace game {

// A shop button for one of a car's exclusive parts (siren, spoiler) of which the car stores only the
// selected one: the part counts as owned while it is the selection (index -1, none, always), and once
// shown as owned the button keeps showing it so for its life.
template <typename Manager>
class SelectedPartButton : public ShopItemButton {
  public:
    // Shows an owned part on the car on display (no charge).
    void Upgrade() { ApplyIfOwned(); }

    int index = -1;

  protected:
    explicit SelectedPartButton(std::string_view selectionKey) : selectionKey_(selectionKey) {}
    SelectedPartButton(const SelectedPartButton&) = default;

    std::optional<bool> Owned() override {
        const Manager* parts = platform::FindObjectOfType<Manager>();
        if (parts == nullptr) return std::nullopt;
        const std::string key = CarParts::CarKey(*parts, selectionKey_);
        const platform::PreferenceStore& store = platform::Preferences();
        return index == -1 || (store.HasKey(key) && store.GetInt(key, -1) == index);
    }
    bool OwnershipSticks() const override { return true; }
    void Apply() override {
        if (Manager* parts = platform::FindObjectOfType<Manager>()) parts->Upgrade(index);
        CheckPurchase();
    }

  private:
    std::string_view selectionKey_;
};

}  // namespace game
