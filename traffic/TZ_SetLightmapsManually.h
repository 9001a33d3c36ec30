#pragma once

#include <vector>

namespace platform {
class GameObject;
class MeshRenderer;
}  // namespace platform

namespace game {

// Copies baked light-map settings from a template's renderers to a copy's, so that copies look like
// the template they came from.
class TZ_SetLightmapsManually {
  public:
    TZ_SetLightmapsManually() = delete;

    // Renderer i of the target takes the light-map index and scale-offset of renderer i of the
    // reference. A reference with fewer renderers leaves the target's extra renderers as they are.
    static void AlignLightmaps(const platform::GameObject& reference, const platform::GameObject& target);

    // The renderers of an object and of its active descendants, in hierarchy order. Works on inert
    // templates too, whose objects are never active in the hierarchy.
    static std::vector<platform::MeshRenderer*> ActiveRenderers(const platform::GameObject& root);
};

}  // namespace game
