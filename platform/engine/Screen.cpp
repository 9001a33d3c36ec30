/*
 * Keeps one screen size per engine and holds each side to at least one pixel.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/World.h"

#include <algorithm>

namespace platform {

Screen& Screen::Current() {
    return EngineStatic<Screen>();
}

void Screen::SetSize(Vec2 pixels) {
    size_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

}  // namespace platform
