#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace game {
class CrashedController;
class TZ_GamePlayHandler;
class TZ_UIGameOverPanel;
class TZ_UIHorn;
class TZ_UIOptionsHandler;
class TimerTo3X;
}  // namespace game

namespace scenes {

// Name of the crash-screen template in the asset library.
inline constexpr const char* kCrashScreenTemplate = "TZ_CrashedUI";

struct RaceMenusSettings {
    // Receives the crash-screen template as its crashedUIPrefab. Without one the template is only
    // registered, and the session's crash shows no crash screen.
    platform::Ref<game::TZ_GamePlayHandler> session;
    // Sort order of the menus' canvas; the HUD draws below it, the crash screen one above it.
    int sortingOrder = 10;
    // Layout size the canvases scale from (canvas units of the positions below).
    platform::Vec2 referenceResolution{1920.0f, 1080.0f};
};

// The parts of the menus that other scene code and tests reach.
struct RaceMenus {
    platform::Ref<platform::GameObject> canvas;
    platform::Ref<game::TZ_UIGameOverPanel> results;
    platform::Ref<game::TimerTo3X> timer;
    platform::Ref<game::TZ_UIOptionsHandler> pauseMenu;
    // The empty, inactive place of the options panel: the options of the garage build fill it.
    platform::Ref<platform::GameObject> optionsPlace;
    platform::Ref<game::TZ_UIHorn> horn;
    platform::Ref<platform::GameObject> crashScreenTemplate;
};

// Builds a race scene's menus on their own canvas: the results panel with its labels, the 3x offer
// (its countdown, the sliding triple-coin button, the second 3x button and the skip button) and the
// final tripled results with a count-up; the pause menu (resume, restart, main menu, options, camera)
// with the place of the options panel and a pause button; the horn button; and the crash-screen
// template with its continue button, handed to the session. Call it from a scene builder, so that
// the components wake with their fields set.
RaceMenus BuildRaceMenus(const RaceMenusSettings& settings);

}  // namespace scenes
