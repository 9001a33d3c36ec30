/*
 * Swaps a car's materials once at start: the shared paint is copied, tinted and handed to the
 * renderer next to the base.
 */
#include "traffic/RandomTrafficCarColor.h"

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

#include <cstddef>

namespace game {

void RandomTrafficCarColor::Start() {
    if (!paintMaterial || !baseMaterial) {
        platform::Log::Error("Paint and/or Base material is not assigned.");
        return;
    }
    // Tinting paintMaterial itself would recolour every car that shares it.
    auto paint = std::make_shared<platform::Material>(*paintMaterial);
    if (!carColors.empty()) {
        const int choice = platform::Random::Range(0, static_cast<int>(carColors.size()));
        paint->SetColor(carColors[static_cast<std::size_t>(choice)]);
    } else {
        // The copy keeps the paint's own colour and is still assigned below.
        platform::Log::Warning("No car colors defined.");
    }
    if (auto* renderer = GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterials({baseMaterial, paint});
}

}  // namespace game
