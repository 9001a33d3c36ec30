#pragma once

#include "platform/device/Key.h"

#include <SDL_scancode.h>

#include <optional>

namespace platform {

// The engine's key at a keyboard position; nullopt for the keys the game does not know.
std::optional<Key> KeyAt(SDL_Scancode scancode);

}  // namespace platform
