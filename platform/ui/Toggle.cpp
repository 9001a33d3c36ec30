/*
 * Sends a pointer click through the interactable check before the state flips.
 */
#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::Click() {
    if (IsInteractable()) SetIsOn(!isOn());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace platform
