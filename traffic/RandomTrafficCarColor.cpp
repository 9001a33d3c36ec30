/*
 * Awake allocates a private paint copy and a material list; Start refreshes the copy, tints it and
 * hands both to the renderer, leaving the shared paint untouched.
 */
#include "traffic/RandomTrafficCarColor.h"

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

#include <cstddef>

namespace game {

void RandomTrafficCarColor::Awake() {
    if (!paintMaterial) return;
    prepared_.paint = std::make_shared<platform::Material>(*paintMaterial);
    prepared_.materials.reserve(2);
}

void RandomTrafficCarColor::Start() {
    if (!paintMaterial || !baseMaterial) {
        platform::Log::Error("Paint and/or Base material is not assigned.");
        return;
    }
    // The paint as it stands now, in the copy made ahead when there is one.
    std::shared_ptr<platform::Material> paint = std::move(prepared_.paint);
    // Overwriting in place picks up changes made to paintMaterial since Awake; the other branch
    // serves a paint assigned only after Awake.
    if (paint) {
        *paint = *paintMaterial;
    } else {
        paint = std::make_shared<platform::Material>(*paintMaterial);
    }
    if (!carColors.empty()) {
        const int choice = platform::Random::Range(0, static_cast<int>(carColors.size()));
        paint->SetColor(carColors[static_cast<std::size_t>(choice)]);
    } else {
        // Not fatal: the car still gets its copy, in paintMaterial's own colour.
        platform::Log::Warning("No car colors defined.");
    }
    if (auto* renderer = GetComponent<platform::MeshRenderer>()) {
        // Base goes first and paint second; two entries fit the capacity reserved in Awake.
        prepared_.materials.assign({baseMaterial, paint});
        renderer->SetSharedMaterials(std::move(prepared_.materials));
    }
}

}  // namespace game
