#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace platform {
class Material;
}

namespace game {

class TZ_VehicleUpgrade_Decal;

// The car's decal slots and the decal materials they can show; the customisation screen picks the
// slot (selectedIndex) that the next decal choice goes to.
class TZ_VehicleUpgrade_DecalManager final : public platform::Behaviour {
  public:
    // Collects the slots (inactive ones included) and shows each one's stored decal.
    void Initialize();
    // Puts decal material `index` (-1: none) on the selected slot and stores it. An index outside the
    // materials counts as none; a selected slot outside the slots changes nothing; each with a warning.
    void SetDecalMaterial(int index);
    // Empties every slot without storing.
    void DisableAll();

    // The material for a stored or chosen index, or null (with a warning) outside the list.
    std::shared_ptr<platform::Material> MaterialAt(int index, const platform::Component& asker) const;

    std::vector<platform::Ref<TZ_VehicleUpgrade_Decal>> decal;
    std::vector<std::shared_ptr<platform::Material>> materials;
    std::shared_ptr<platform::Material> nullMaterial;
    int selectedIndex = 0;

  private:
    void CollectSlots();
};

}  // namespace game
