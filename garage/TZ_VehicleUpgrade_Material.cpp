/*
 * Shows the car's stored body material on enable and swaps in and stores a new one on request,
 * both through Show, which leaves the renderer alone when there is nothing valid to show.
 */
#include "garage/TZ_VehicleUpgrade_Material.h"

#include "game/StoredValues.h"
#include "garage/CarParts.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {
constexpr const char* kKey = "BodyMaterial";
}

void TZ_VehicleUpgrade_Material::OnEnable() {
    // An empty list makes the range -1 to -1, so the body keeps its own material.
    const int stored =
        StoredValues::IntIn(CarParts::CarKey(*this, kKey), -1, static_cast<int>(materials.size()) - 1, -1);
    if (stored != -1) Show(stored);
}

void TZ_VehicleUpgrade_Material::UpdatePaint(int newMaterialIndex) {
    Show(newMaterialIndex);
    platform::Preferences().SetInt(CarParts::CarKey(*this, kKey), newMaterialIndex);
}

void TZ_VehicleUpgrade_Material::Show(int materialIndex) {
    platform::MeshRenderer* renderer = bodyRenderer.Get();
    // -1 stands for no choice, not for a bad index, so it leaves before the list check.
    if (renderer == nullptr || materialIndex == -1) return;
    // A list shortened by an update leaves the renderer its own material.
    if (!CarParts::InList(materialIndex, materials.size(), "body material", *this)) return;
    const std::shared_ptr<platform::Material>& chosen = materials[materialIndex];
    if (chosen) renderer->SetMaterial(std::make_shared<platform::Material>(*chosen));
}

}  // namespace game
