#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace game {
class TZ_MainMenuHandler;
class TZ_ModHandler;
class TZ_UIInfoDisplayer;
class TZ_UIOptionsManager;
class TestDriveManager;
class TZ_ShowroomCamera;
class DailyRewardCarousel;
class GarageInterController;
class MainMenuReturnInterController;
}  // namespace game

namespace platform {
class Button;
class ScreenFade;
}  // namespace platform

namespace scenes {

// Name of the main menu in the build list (index 1).
inline constexpr const char* kMainMenuScene = "CarMainMenu";

// The customisation screen's parts that tests and the runner reach.
struct CustomisationParts {
    platform::Ref<game::TZ_ModHandler> screen;
    // Category button of each panel, in the screen's order: paint, wheels, upgrades, decals, neon,
    // spoiler, siren.
    platform::Ref<platform::Button> paintsButton;
    platform::Ref<platform::Button> wheelsButton;
    platform::Ref<platform::Button> upgradesButton;
    platform::Ref<platform::Button> decalsButton;
    platform::Ref<platform::Button> neonsButton;
    platform::Ref<platform::Button> spoilersButton;
    platform::Ref<platform::Button> sirensButton;
    platform::Ref<platform::Button> backButton;
};

// The parts of the main menu that tests and the runner reach; the buttons are the ones a player
// presses.
struct MainMenuParts {
    platform::Ref<game::TZ_MainMenuHandler> handler;
    platform::Ref<game::TestDriveManager> testDrives;
    platform::Ref<game::TZ_UIInfoDisplayer> popup;
    platform::Ref<game::TZ_UIOptionsManager> options;
    platform::Ref<game::TZ_ShowroomCamera> camera;
    platform::Ref<platform::GameObject> canvas;
    // The staged interstitials (car arrows; back from a race) and the screen fade they use.
    platform::Ref<game::GarageInterController> garageInterstitial;
    platform::Ref<game::MainMenuReturnInterController> returnInterstitial;
    platform::Ref<platform::ScreenFade> screenFade;
    platform::Ref<platform::Button> nextCarButton;
    platform::Ref<platform::Button> previousCarButton;
    platform::Ref<platform::Button> buyCarButton;
    platform::Ref<platform::Button> buyInStoreButton;
    platform::Ref<platform::Button> playButton;
    platform::Ref<platform::Button> customizeButton;
    platform::Ref<platform::Button> optionsButton;
    platform::Ref<platform::Button> optionsBackButton;
    // Mode buttons in mode order (one-way, two-way, time attack, bomb).
    std::vector<platform::Ref<platform::Button>> modeButtons;
    // Race-scene buttons, each with the scene name it starts.
    std::vector<platform::Ref<platform::Button>> sceneButtons;
    CustomisationParts customisation;
    platform::Ref<game::DailyRewardCarousel> dailyReward;
};

// Builds the main menu and garage: the showroom floor and light, the orbiting camera, the showroom
// handler with the test drives, the canvas "TZ_MainMenuCanvas" with the car selection, mode ("Mod
// Selection") and scene panels, the customisation screen with its shop, the options, credits and
// loading panels, the popup with the coin shop and its paid grants, the rewarded test-drive and
// tuning-bonus buttons, the nitro and limited-time offers, the daily reward popup over everything, and
// the staged interstitials with their screen fade.
// Call it from a scene builder, so that the components wake with their fields set.
MainMenuParts BuildMainMenuScene();

}  // namespace scenes
