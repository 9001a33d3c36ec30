#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

// Swaps the body's whole material for one of a list, by the index stored per car under
// CarKeyPrefix + "BodyMaterial" (-1: the renderer keeps its own material). The renderer gets its own
// copy, so painting one car never repaints another that wears the same material.
class TZ_VehicleUpgrade_Material final : public platform::Behaviour {
  public:
    void OnEnable() override;

    // Shows material `newMaterialIndex` and stores the index (no save).
    void UpdatePaint(int newMaterialIndex);

    std::vector<std::shared_ptr<platform::Material>> materials;
    platform::Ref<platform::MeshRenderer> bodyRenderer;

  private:
    void Show(int materialIndex);
};

}  // namespace game
