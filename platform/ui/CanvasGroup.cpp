/*
 * Folds the enabled groups from an object upwards into one state: alphas multiply, so 0.5 inside
 * 0.5 gives 0.25, and one false flag is enough to make the result false.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace platform {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroupState CanvasGroup::Resolve(const GameObject& object) {
    CanvasGroupState state;
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : node->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group cannot end the walk either.
            if (!group->enabled()) continue;
            state.alpha *= group->alpha_;
            state.interactable = state.interactable && group->interactable_;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
            // Only noted here, so that the remaining groups on the same object still count.
            stop = stop || group->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace platform
