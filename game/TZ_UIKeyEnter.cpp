#include "game/TZ_UIKeyEnter.h"

#include "platform/device/Input.h"

namespace game {

void TZ_UIKeyEnter::Start() {
    button = GetComponent<platform::Button>();
}

void TZ_UIKeyEnter::Update() {
    if (!button || !platform::Input::GetButtonDown(inputName)) return;
    // A press as the player makes it: a button that is not interactable stays unpressed.
    button->Click();
}

}  // namespace game
