#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <string>

namespace game {
class Speedometer;
class TZ_CarCamera;
class TZ_UICountDown;
class TZ_UIDynamicScoreDisplayer;
class TZ_UIGameplayPanel;
}  // namespace game

namespace scenes {

// The settings of a race scene's camera and HUD.
struct RaceHudSettings {
    // The HUD canvas's sort order; the pause menu and the crash screen draw above it with higher ones.
    int canvasSortingOrder = 0;
    // The layout size of the HUD canvas in canvas units; the canvas scales it to the screen.
    platform::Vec2 referenceResolution{1920.0f, 1080.0f};
    // The camera's draw distance in world units (the options' draw distance may change it later).
    float farClipPlane = 1000.0f;
    // Seconds for which the latest near-miss popup stays fully opaque.
    float popupLifeTime = 1.0f;
    // The engine revolutions of the needle's end stops; match the cars' idle and rev limit.
    float speedometerMinRPM = 0.0f;
    float speedometerMaxRPM = 8000.0f;
    // The tag of the car whose revolutions the speedometer shows.
    std::string playerTag = "Player";
};

// The components BuildRaceHud made, for scene code that wires more to them.
struct RaceHud {
    platform::Ref<game::TZ_CarCamera> camera;
    platform::Ref<game::TZ_UIGameplayPanel> panel;
    platform::Ref<game::TZ_UICountDown> countDown;
    platform::Ref<game::TZ_UIDynamicScoreDisplayer> scorePopups;
    platform::Ref<game::Speedometer> speedometer;
};

// Builds, in the scene being built (or the open one), the race camera "Main Camera" (tagged
// "MainCamera", with its audio listener, which it moves onto its own child when it starts) and the
// HUD canvas "TZ_GameplayCanvas": the hidden HUD root "Content" with the score, speed and distance
// labels, the combo, high-speed, opposite-direction and time-left badges with their labels, the bomb
// gauge and the speedometer dial with its needle; the countdown label with the animator that takes
// the "Count" trigger; and the near-miss popups with their template label. The scene must also hold
// the race session (TZ_GamePlayHandler), whose events bring all of it to life.
RaceHud BuildRaceHud(const RaceHudSettings& settings = {});

}  // namespace scenes
