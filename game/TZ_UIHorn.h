#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

// The press-and-hold horn button: holds the player car's high beam on while pressed; the run state
// sounds the horn while the high beam is on.
class TZ_UIHorn : public platform::Behaviour,
                  public platform::IPointerDownHandler,
                  public platform::IPointerUpHandler {
  public:
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;

    bool isPressing = false;
};

}  // namespace game
