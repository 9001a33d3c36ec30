#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Registers the drivable car models of the catalogue ("Aurex" ... "Tarsk") and the bomb explosion
// effect ("Explosion") as templates of the engine's asset library.
void RegisterPlayerCarTemplates(platform::Engine& engine);

}  // namespace scenes
