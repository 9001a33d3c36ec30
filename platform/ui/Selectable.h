#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The base of the controls a player presses. A control reacts only while it is interactable itself,
// active and enabled, and every canvas group above it lets it be interactable. Code that sets a
// control's state directly (a toggle's SetIsOn, a slider's SetValue) is not held back by this.
class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const;

    // The graphic that shows the control (its colour is the control's colour): the one set, else the
    // first graphic on the control's own object; null when there is none.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

  private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

}  // namespace platform
