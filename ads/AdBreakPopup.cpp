/*
 * Ends a timed notice once: Show arms the close through the registered name, and ClosePopup sets
 * hasClosed before the callback, so a nested call returns at once.
 */
#include "ads/AdBreakPopup.h"

#include "platform/engine/World.h"

namespace game {

AdBreakPopup::AdBreakPopup() {
    RegisterMethod("ClosePopup", &AdBreakPopup::ClosePopup);
}

void AdBreakPopup::Show(std::function<void()> onComplete) {
    onCompleteCallback = std::move(onComplete);
    if (popupUI) popupUI->SetActive(true);
    Invoke("ClosePopup", kCloseDelay);
}

void AdBreakPopup::ClosePopup() {
    if (hasClosed) return;
    hasClosed = true;
    if (onCompleteCallback) onCompleteCallback();
    platform::Destroy(gameObject());
}

}  // namespace game
