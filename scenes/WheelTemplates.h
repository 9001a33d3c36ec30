#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Registers the wheel models of the wheel catalogue "TZ_Wheels" as templates: "Wheel_Street" ...
// "Wheel_Offroad", from small to large radius.
void RegisterWheelTemplates(platform::Engine& engine);

}  // namespace scenes
