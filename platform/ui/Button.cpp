/*
 * Pointer clicks and Click() share one path, so both respect IsInteractable().
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
    if (IsInteractable()) onClick_.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace platform
