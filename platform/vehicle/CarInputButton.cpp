/*
 * Turns pointer events on one button into a held flag in the shared mobile input state, where the
 * flag stays set until a pointer-up or a disable clears it.
 */
#include "platform/vehicle/CarInputButton.h"

#include "platform/vehicle/Vehicles.h"

namespace platform {

void CarInputButton::OnPointerDown(const PointerEventData&) {
    Set(true);
}

void CarInputButton::OnPointerUp(const PointerEventData&) {
    Set(false);
}

void CarInputButton::OnDisable() {
    Set(false);
}

// The flag belongs to the control, not to the button, so buttons set to the same control write the
// same flag and the last write wins.
void CarInputButton::Set(bool held) const {
    MobileInputState& state = Vehicles::MobileInput();
    switch (control) {
        case Control::Gas:
            state.gas = held;
            break;
        case Control::Brake:
            state.brake = held;
            break;
        case Control::Left:
            state.left = held;
            break;
        case Control::Right:
            state.right = held;
            break;
        case Control::Handbrake:
            state.handbrake = held;
            break;
        case Control::Nitro:
            state.nitro = held;
            break;
    }
}

}  // namespace platform
