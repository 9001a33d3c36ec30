/*
 * Start and both button handlers copy the showroom's carIndex to the slider as a float; with
 * either reference empty nothing happens.
 */
#include "garage/CarSlider.h"

#include "garage/TZ_MainMenuHandler.h"

namespace game {

void CarSlider::Start() {
    ShowCarIndex();
}

void CarSlider::OnNextCarClicked() {
    ShowCarIndex();
}

void CarSlider::OnPreviousCarClicked() {
    ShowCarIndex();
}

void CarSlider::ShowCarIndex() {
    if (carIndexSlider && mainMenuHandler)
        carIndexSlider->SetValue(static_cast<float>(mainMenuHandler->carIndex));
}

}  // namespace game
