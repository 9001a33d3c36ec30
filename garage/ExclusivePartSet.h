#pragma once

#include "game/StoredValues.h"
#include "garage/CarParts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

#include <string_view>
#include <vector>

namespace game {

// A set of optional body parts of a car of which at most one shows (spoilers, neons, sirens): each part
// object below the manager carries a `Part` component. The choice is stored per car under
// CarKeyPrefix + the manager's key, -1 for none. A stored or chosen index outside the list counts as
// none, with a warning (a stored one once a session), so a car whose parts were changed by an update
// still shows.
template <typename Part>
class ExclusivePartSet : public platform::Behaviour {
  public:
    // Collects the parts (inactive ones included) and shows the stored one.
    void Initialize() {
        Collect();
        CheckUpgrades();
    }

    // Hides every part, then shows the stored one.
    void CheckUpgrades() {
        HideAll();
        selectedIndex_ =
            StoredValues::IntIn(CarParts::CarKey(*this, key_), -1, static_cast<int>(parts_.size()) - 1, -1);
        if (selectedIndex_ != -1) Show(selectedIndex_);
    }

    // Shows part `index` alone (-1: none) and stores the choice.
    void Upgrade(int index) {
        if (index != -1 && !CarParts::InList(index, parts_.size(), what_, *this)) index = -1;
        selectedIndex_ = index;
        HideAll();
        if (index != -1) Show(index);
        Chosen(index);
        platform::Preferences().SetInt(CarParts::CarKey(*this, key_), selectedIndex_);
    }

    // Collects the parts again and hides them all, storing nothing.
    void DisableAll() {
        Collect();
        HideAll();
    }

    int selectedIndex() const { return selectedIndex_; }
    const std::vector<platform::Ref<Part>>& parts() const { return parts_; }

  protected:
    ExclusivePartSet(std::string_view key, std::string_view what) : key_(key), what_(what) {}
    ExclusivePartSet(const ExclusivePartSet&) = default;

    // Runs after a shop choice is shown and before it is stored; `index` is in the list or -1.
    virtual void Chosen(int /*index*/) {}

  private:
    void Collect() { parts_ = CarParts::AllBelow<Part>(*this); }
    void HideAll() {
        for (const platform::Ref<Part>& part : parts_) {
            if (part) part->gameObject().SetActive(false);
        }
    }
    void Show(int index) {
        if (Part* part = parts_[index].Get()) part->gameObject().SetActive(true);
    }

    std::vector<platform::Ref<Part>> parts_;
    int selectedIndex_ = -1;
    std::string_view key_;
    std::string_view what_;
};

}  // namespace game
