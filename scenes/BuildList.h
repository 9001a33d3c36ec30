#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Fills the engine's build list: index 0 is the boot scene.
void RegisterBuildList(platform::Engine& engine);

}  // namespace scenes
