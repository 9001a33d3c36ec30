#pragma once

#include "platform/vehicle/CarBodyBuilder.h"

namespace platform {
class GameObject;
}

namespace scenes {

// The customisation tree of a catalogue car model, below its root, placed on the body the car model
// drew ("Body", painted in its slot 1): the upgrade manager with its five upgrades, the paint manager,
// decal slots, spoilers, neons, sirens and the wheel manager, and the modification applier on the root
// (added after the run state, so the race's upgrade maxima are in place for the first application).
void AddCarCustomisation(platform::GameObject& root, const platform::CarBody& body);

}  // namespace scenes
