/*
 * Switches opacity and input of each companion together, so a hidden one takes no presses; empty
 * references are skipped.
 */
#include "scenes/ShownWithPanel.h"

namespace scenes {

void ShownWithPanel::Show(bool shown) {
    for (const platform::Ref<platform::CanvasGroup>& group : companions) {
        if (!group) continue;
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
    }
}

}  // namespace scenes
