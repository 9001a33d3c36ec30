#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/NotifyingValue.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace platform {

// An on/off switch. Every change of state, by a click or by SetIsOn, is announced to the
// onValueChanged listeners with the new state; a set that leaves the state as it is announces
// nothing. Sets from inside the listeners follow the re-entry rule of NotifyingValue: they apply at
// once and are announced after the running notification, never from inside it.
class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    Toggle() = default;

    bool isOn() const { return isOn_.value(); }
    void SetIsOn(bool on) { isOn_.Set(on, name()); }
    void SetIsOnWithoutNotify(bool on) { isOn_.SetWithoutNotify(on); }
    Event<bool>& onValueChanged() { return isOn_.changed(); }

    // Flips the state as a player's press would: nothing happens unless it is interactable.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;

  private:
    NotifyingValue<bool> isOn_{false};
};

}  // namespace platform
