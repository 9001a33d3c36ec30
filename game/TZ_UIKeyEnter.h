#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <string>

namespace game {

// Presses the button on its object when the named input button goes down: menus answer Enter.
class TZ_UIKeyEnter : public platform::Behaviour {
  public:
    void Start() override;
    void Update() override;

    std::string inputName = "Submit";
    platform::Ref<platform::Button> button;
};

}  // namespace game
