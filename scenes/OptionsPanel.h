#pragma once

#include "platform/engine/GameObject.h"

namespace game {
class TZ_UIOptionsManager;
}

namespace scenes {

// Builds the options panel under `parent` (the main menu's options menu and the race pause menu's
// options place): steering type, quality level, the two graphics switches, draw distance and the two
// volumes, bound to the panel's options manager. Call it from a scene builder.
game::TZ_UIOptionsManager& BuildOptionsPanel(platform::GameObject& parent);

}  // namespace scenes
