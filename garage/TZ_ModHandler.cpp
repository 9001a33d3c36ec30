/*
 * Keeps the customisation screen in step with the car on display. Each frame Update takes the
 * showroom's current applier and reads the car's managers and controller through it to set the
 * buttons, level texts and bars. Panel switching and button colours change only on request, and
 * the camera methods pass their values to the main camera's orbit component.
 */
#include "garage/TZ_ModHandler.h"

#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_ShowroomCamera.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <array>
#include <string>

namespace game {
namespace {

void SetInteractable(const platform::Ref<platform::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void SetColor(const platform::Ref<platform::Button>& button, platform::Color color) {
    if (button && button->targetGraphic()) button->targetGraphic()->SetColor(color);
}

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// A bar never shows less than 0.1, and is full from the reference value up.
void ShowBar(const platform::Ref<platform::Slider>& bar, float share) {
    // A share of 0.5 gives 0.1 + 0.45 = 0.55; shares below 0 show 0.1 and shares above 1 show a
    // full bar.
    if (bar) bar->SetValue(0.1f + 0.9f * std::clamp(share, 0.0f, 1.0f));
}

// Null without a main camera or when it has no orbit component; the camera controls then do
// nothing.
TZ_ShowroomCamera* MainShowroomCamera() {
    platform::Camera* camera = platform::Camera::Main();
    return camera != nullptr ? camera->GetComponent<TZ_ShowroomCamera>() : nullptr;
}

}  // namespace

void TZ_ModHandler::Update() {
    // When the showroom has no applier, the last one is kept as long as it still exists.
    if (const TZ_MainMenuHandler* menu = TZ_MainMenuHandler::Instance();
        menu != nullptr && menu->currentApplier)
        currentApplier = menu->currentApplier;
    TZ_ModApplier* applier = currentApplier.Get();
    if (applier == nullptr) return;

    // A category is pressable only if the car has its manager. The body paint and customisation
    // buttons are not governed here.
    SetInteractable(upgradeButton, applier->upgradeManager() != nullptr);
    SetInteractable(decalsButton, applier->decalManager() != nullptr);
    SetInteractable(spoilersButton, applier->spoilerManager() != nullptr);
    SetInteractable(sirensButton, applier->sirenManager() != nullptr);
    SetInteractable(neonsButton, applier->neonManager() != nullptr);
    SetInteractable(rimButton, applier->wheelManager() != nullptr);
    ShowLevels();
    ShowBars();
}

void TZ_ModHandler::ShowLevels() {
    // Relies on Update having checked currentApplier, as does ShowBars; neither tests it again.
    const TZ_VehicleUpgrade_UpgradeManager* upgrades = currentApplier->upgradeManager();
    if (upgrades == nullptr) return;
    SetText(engineUpgradeLevel, std::to_string(upgrades->engineLevel));
    SetText(handlingUpgradeLevel, std::to_string(upgrades->handlingLevel));
    SetText(brakeUpgradeLevel, std::to_string(upgrades->brakeLevel));
    SetText(speedUpgradeLevel, std::to_string(upgrades->speedLevel));
    SetText(nosUpgradeLevel, upgrades->nosState ? "ON" : "OFF");
}

void TZ_ModHandler::ShowBars() {
    const platform::CarController* car = currentApplier->carController();
    if (car == nullptr) return;
    // Each divisor is the value that fills the bar: a torque of 600 gives a share of 0.6 and shows
    // 0.64.
    ShowBar(engine, car->maxEngineTorque / 1000.0f);
    // Used undivided, so a strength of 1 already fills the bar.
    ShowBar(handling, car->steerHelperAngularStrength);
    ShowBar(brake, car->brakeTorque / 6000.0f);
    ShowBar(speed, car->maxSpeed / 400.0f);
}

void TZ_ModHandler::ChooseClass(const platform::Ref<platform::GameObject>& activeClass) {
    for (const auto* panel : {&colorClass, &wheelClass, &modificationClass, &upgradesClass, &decalsClass,
                              &neonsClass, &spoilerClass, &sirenClass}) {
        if (*panel) (*panel)->SetActive(false);
    }
    if (activeClass) activeClass->SetActive(true);
    // Leaves every category button in the normal colour, so a highlight has to be set by a
    // CheckButtonColors call made after this one.
    CheckButtonColors(nullptr);
}

void TZ_ModHandler::CloseActiveClass(const platform::Ref<platform::GameObject>& activeClass) {
    if (activeClass) activeClass->SetActive(false);
    // Brings back the main layout, which ChooseClass neither hides nor shows.
    if (mainCustomLayout) mainCustomLayout->SetActive(true);
}

void TZ_ModHandler::CheckButtonColors(const platform::Ref<platform::Button>& activeButton) {
    for (const auto* button : {&bodyPaintButton, &rimButton, &customizationButton, &upgradeButton,
                               &decalsButton, &neonsButton, &spoilersButton, &sirensButton}) {
        SetColor(*button, orgButtonColor);
    }
    // Done after the reset, which would otherwise paint over the highlight.
    SetColor(activeButton, kActiveButtonColor);
}

void TZ_ModHandler::ToggleAutoRotation(bool state) {
    if (TZ_ShowroomCamera* camera = MainShowroomCamera()) camera->orbitingNow = state;
}

void TZ_ModHandler::SetHorizontal(float hor) {
    if (TZ_ShowroomCamera* camera = MainShowroomCamera()) camera->orbitX = hor;
}

void TZ_ModHandler::SetVertical(float ver) {
    if (TZ_ShowroomCamera* camera = MainShowroomCamera()) camera->orbitY = ver;
}

void TZ_ModHandler::SetDecalIndex(int index) {
    if (!currentApplier) return;
    // Sets the slot on the displayed car's own manager; a car without decals ignores the choice.
    if (auto* decals = currentApplier->gameObject().GetComponentInChildren<TZ_VehicleUpgrade_DecalManager>())
        decals->selectedIndex = index;
}

}  // namespace game
