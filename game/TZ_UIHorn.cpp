#include "game/TZ_UIHorn.h"

#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"

namespace game {

void TZ_UIHorn::OnEnable() {
    // The horn button is one of the on-screen driving controls.
    if (!platform::Vehicles::mobileControlsEnabled()) gameObject().SetActive(false);
}

void TZ_UIHorn::OnPointerDown(const platform::PointerEventData&) {
    isPressing = true;
}

void TZ_UIHorn::OnPointerUp(const platform::PointerEventData&) {
    isPressing = false;
}

void TZ_UIHorn::Update() {
    if (platform::CarController* car = platform::Vehicles::ActivePlayerVehicle())
        car->SetHighBeam(isPressing);
}

}  // namespace game
