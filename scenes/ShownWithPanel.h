#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

#include <vector>

namespace scenes {

// Lets elements that must live elsewhere in the hierarchy (the showroom's rewarded buttons, found by
// name as children of the menu's canvas) be seen and pressed only while the object this sits on is
// shown; with `whileShown` false, only while it is hidden (elements that would lie over it). Their canvas
// groups do it, so a button the game hides stays hidden.
class ShownWithPanel : public platform::Behaviour {
  public:
    void OnEnable() override { Show(whileShown); }
    void OnDisable() override { Show(!whileShown); }

    std::vector<platform::Ref<platform::CanvasGroup>> companions;
    bool whileShown = true;

  protected:
    void Show(bool shown);
};

}  // namespace scenes
