/*
 * Combines a control's own switch, its active state and the canvas groups above it into one
 * answer, and finds the graphic that shows it.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return GetComponent<Graphic>();
}

}  // namespace platform
