/*
 * Colours one material slot of a spoiler and stores the colour under "BodyColor", the key name the
 * body paint uses too.
 */
#include "garage/TZ_VehicleUpgrade_Spoiler.h"

#include "garage/CarParts.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceCodec.h"

namespace game {

void TZ_VehicleUpgrade_Spoiler::UpdatePaint(platform::Color c) {
    // With no slot to paint, the stored colour stays untouched as well.
    if (index == -1) return;
    if (platform::MeshRenderer* renderer = bodyRenderer.Get()) {
        const std::vector<std::shared_ptr<platform::Material>> materials = renderer->materials();
        if (CarParts::InList(index, materials.size(), "spoiler paint slot", *this) && materials[index]) {
            materials[index]->SetColor(c);
        }
    }
    // Reached even without a renderer or a valid slot.
    platform::PreferenceCodec::SetColor(platform::Preferences(), CarParts::CarKey(*this, "BodyColor"), c);
}

}  // namespace game
