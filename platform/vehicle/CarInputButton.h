#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

// An on-screen driving button: holds its control in Vehicles::MobileInput() from pointer down to
// pointer up (and lets go when disabled, so a hidden button never sticks).
class CarInputButton final : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class Control { Gas, Brake, Left, Right, Handbrake, Nitro };

    CarInputButton() = default;
    CarInputButton(const CarInputButton&) = default;

    Control control = Control::Gas;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDisable() override;

  private:
    void Set(bool held) const;
};

}  // namespace platform
