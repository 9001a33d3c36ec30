#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Prepares a new engine for the game: layers, the race's vehicle rules, every template and the build
// list. The runner and the tests start the game through it.
void SetUpGame(platform::Engine& engine);

}  // namespace scenes
