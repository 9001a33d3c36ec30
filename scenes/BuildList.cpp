/*
 * Pairs each scene name with a builder the engine calls to fill that scene. Both race scenes come
 * from one loop and differ only in name and light.
 */
#include "scenes/BuildList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/AdPlacements.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PrivacyScreen.h"
#include "scenes/RaceScene.h"

namespace scenes {

void RegisterBuildList(platform::Engine& engine) {
    // Every scene brings the ad services and shows the top banner.
    engine.Scenes().AddToBuild(kBootScene, [] {
        BuildBootScene();
        AddTopBanner();
    });
    engine.Scenes().AddToBuild(kMainMenuScene, [] {
        AddAdServices();
        AddRewardedDispatch();
        const MainMenuParts menu = BuildMainMenuScene();
        AddTopBanner();
        AddMediumRectangleBanner({50.0f, 100.0f});
        AddInterstitialController();
        AddRemotePlacementSwitches();
        // Hangs on the menu's canvas, so the menu has to be built first.
        AddPrivacyScreen(*menu.canvas);
    });
    for (const auto& [name, light] : {std::pair{kDayRaceScene, game::DayOrNight::Day},
                                      std::pair{kNightRaceScene, game::DayOrNight::Night}}) {
        // The light is copied into the builder, as the loop's list is gone by the time a race
        // scene opens.
        engine.Scenes().AddToBuild(name, [light] {
            AddAdServices();
            AddRewardedDispatch();
            BuildRaceScene(light);
            AddTopBanner();
            AddInterstitialController();
        });
    }
}

}  // namespace scenes
