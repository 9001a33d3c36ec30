/*
 * Keeps the steering buttons in step with the stored ControllerType: a click stores the button's
 * type, hands it to the vehicles and has every enabled button recolour itself.
 */
#include "race/TZ_UIController_Type.h"

#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_UIOptionsManager.h"

namespace game {

void TZ_UIController_Type::Start() {
    sprite = GetComponent<platform::Button>();
    // Must be read before Check paints the button, or the highlight could be taken for the normal
    // colour.
    if (sprite && sprite->targetGraphic()) defCol = sprite->targetGraphic()->color();
    platform::PreferenceStore& store = platform::Preferences();
    if (!store.HasKey("ControllerType")) store.SetInt("ControllerType", 0);
    Check();
}

void TZ_UIController_Type::Check() {
    const int stored = TZ_UIOptionsManager::StoredControllerType();
    const bool keypad = _controllerType == controllerType::keypad;
    // A stored value other than 0 or 1 leaves the colour untouched.
    if (stored == 0) SetColor(keypad ? kHighlight : defCol);
    if (stored == 1) SetColor(keypad ? defCol : kHighlight);
}

void TZ_UIController_Type::OnClick() {
    const int type = static_cast<int>(_controllerType);
    platform::Preferences().SetInt("ControllerType", type);
    platform::Vehicles::SetMobileController(type);
    // Includes this button; the others need the call to lose their highlight.
    for (TZ_UIController_Type* button : platform::FindObjectsOfType<TZ_UIController_Type>()) {
        if (button->enabled()) button->Check();
    }
}

void TZ_UIController_Type::SetColor(platform::Color color) {
    if (sprite && sprite->targetGraphic()) sprite->targetGraphic()->SetColor(color);
}

}  // namespace game
