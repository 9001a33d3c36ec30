#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A push button: a click runs the onClick listeners in the order they subscribed.
class Button final : public Selectable, public IPointerClickHandler {
  public:
    Button() = default;

    Event<>& onClick() { return onClick_; }
    // Presses the button as a player would: nothing happens unless it is interactable.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;

  private:
    Event<> onClick_;
};

}  // namespace platform
