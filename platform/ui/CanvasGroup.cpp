/*
 * Combines the canvas groups on an object with those on its ancestors. Resolve recurses up to the
 * root, and Apply then lays each object's own groups over the result on the way back down.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace platform {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroupState CanvasGroup::Resolve(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return Apply(object, parent != nullptr ? Resolve(parent->gameObject()) : CanvasGroupState{});
}

CanvasGroupState CanvasGroup::Apply(const GameObject& object, CanvasGroupState above) {
    CanvasGroupState state;
    bool stop = false;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        // A disabled group is skipped whole, so its ignoreParentGroups has no effect either.
        if (!group->enabled()) continue;
        state.alpha *= group->alpha_;
        state.interactable = state.interactable && group->interactable_;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
        stop = stop || group->ignoreParentGroups_;
    }
    // Only the state from above is dropped; other enabled groups on this same object still count.
    if (stop) return state;
    return {state.alpha * above.alpha, state.interactable && above.interactable,
            state.blocksRaycasts && above.blocksRaycasts};
}

}  // namespace platform
