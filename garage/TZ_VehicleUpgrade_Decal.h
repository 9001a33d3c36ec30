#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

class TZ_VehicleUpgrade_DecalManager;

// One decal slot of a car: shows one of its manager's decal materials, or the manager's empty material.
// The choice is stored per car under CarKeyPrefix + the slot object's name (-1 = empty).
class TZ_VehicleUpgrade_Decal final : public platform::Behaviour {
  public:
    // Shows the stored decal; a stored index outside the manager's list shows the slot empty (the
    // stored value stays for a list that grows again).
    void Initialize();
    // Shows `mat` and stores lastSelected.
    void UpdateDecal(std::shared_ptr<platform::Material> mat);
    // Stores -1 and shows the slot empty.
    void ClearDecal();
    // Shows the slot empty, storing nothing.
    void ClearDecalWithoutSave();

    int lastSelected = -1;  // index into the manager's materials, -1 = empty

  private:
    TZ_VehicleUpgrade_DecalManager* manager();
    void Show(std::shared_ptr<platform::Material> mat);
    void ShowEmpty();

    platform::Ref<TZ_VehicleUpgrade_DecalManager> _decalManager;
    platform::Ref<platform::MeshRenderer> _decalRenderer;
};

}  // namespace game
