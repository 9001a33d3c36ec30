#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {

class CarController;
class MeshRenderer;

// Lights a car's lamps as its controller (on this object or above) drives: the head lamps glow faintly
// and shine while a beam is on; the tail lamps glow faintly, brighter with the beams, and bright red
// while the car brakes. Works on the renderer's own material instances.
class CarLamps final : public Behaviour {
  public:
    Ref<MeshRenderer> lamps;  // slot 0 the head lamps, slot 1 the tail lamps

    void LateUpdate() override;

  private:
    void Show(bool beams, bool braking);

    Ref<CarController> car_;
    bool shown_ = false;
    bool beams_ = false;
    bool braking_ = false;
};

}  // namespace platform
