#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

class TZ_ShowroomCamera;

// The invisible drag area of the main menu: finger drags over it turn the showroom camera; the end of a
// drag does nothing.
class TZ_UIMobileDrag : public platform::Behaviour, public platform::IDragHandler {
  public:
    void Awake() override;
    void OnDrag(const platform::PointerEventData& data) override;

    platform::Ref<TZ_ShowroomCamera> showroomCamera;
};

}  // namespace game
