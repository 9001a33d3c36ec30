#include "scenes/BuildList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/AdPlacements.h"
#include "scenes/RaceScene.h"

namespace scenes {

void RegisterBuildList(platform::Engine& engine) {
    // The boot scene and the main menu hold a marker object until start-up and the garage move in.
    // Every scene brings the ad services and shows the top banner.
    engine.Scenes().AddToBuild("Boot", [] {
        platform::GameObject::Create("Boot");
        AddAdServices();
        AddTopBanner();
    });
    engine.Scenes().AddToBuild("CarMainMenu", [] {
        platform::GameObject::Create("CarMainMenu");
        AddAdServices();
        AddTopBanner();
        AddMediumRectangleBanner({50.0f, 100.0f});
        AddInterstitialController();
    });
    for (const auto& [name, light] : {std::pair{kDayRaceScene, game::DayOrNight::Day},
                                      std::pair{kNightRaceScene, game::DayOrNight::Night}}) {
        engine.Scenes().AddToBuild(name, [light] {
            AddAdServices();
            BuildRaceScene(light);
            AddTopBanner();
            AddInterstitialController();
        });
    }
}

}  // namespace scenes
