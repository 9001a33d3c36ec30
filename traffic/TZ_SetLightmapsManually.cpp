/*
 * Pairs the renderers of two object trees by their place in a depth-first walk and copies the
 * light-map fields across. The pairs match only while both trees have the same shape and active
 * flags: a child switched off on one side shifts every later pair.
 */
#include "traffic/TZ_SetLightmapsManually.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace game {

namespace {

// Takes an object's own renderers before its children's. An inactive child drops its whole
// subtree, while the root's own flag is not tested.
void Collect(const platform::GameObject& object, std::vector<platform::MeshRenderer*>& out) {
    for (platform::MeshRenderer* renderer : object.GetComponents<platform::MeshRenderer>())
        out.push_back(renderer);
    for (const platform::Transform* child : object.transform().children()) {
        if (child->gameObject().activeSelf()) Collect(child->gameObject(), out);
    }
}

}  // namespace

std::vector<platform::MeshRenderer*> TZ_SetLightmapsManually::ActiveRenderers(
    const platform::GameObject& root) {
    std::vector<platform::MeshRenderer*> renderers;
    Collect(root, renderers);
    return renderers;
}

void TZ_SetLightmapsManually::AlignLightmaps(const platform::GameObject& reference,
                                             const platform::GameObject& target) {
    const auto from = ActiveRenderers(reference);
    const auto to = ActiveRenderers(target);
    const std::size_t count = std::min(from.size(), to.size());
    for (std::size_t i = 0; i < count; ++i) {
        to[i]->lightmapIndex = from[i]->lightmapIndex;
        to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
    }
}

}  // namespace game
