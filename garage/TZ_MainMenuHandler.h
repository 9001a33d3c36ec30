#pragma once

#include "game/IMainMenuSoundtrack.h"
#include "game/IShowroom.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class TZ_ModApplier;

// The garage of the main menu: spawns one showroom car per catalogue entry once, shows the one chosen
// last, lets the player browse, buy with coins, pick mode and race scene, and starts the race behind the
// loading panel. It also switches the six panels, fills the best scores and shows the coin balance.
class TZ_MainMenuHandler : public platform::SceneSingleton<TZ_MainMenuHandler>,
                           public IMainMenuSoundtrack,
                           public IShowroom {
  public:
    void Awake() override;
    void Update() override;

    void CreateCars();
    // Shows the car at carIndex with the buttons that fit whether it is owned.
    void SpawnCar() override;
    void BuyCar();
    void SelectCar();
    void PositiveCarIndex();
    void NegativeCarIndex();
    // Hides the six panels, then shows `activeMenu` (any object).
    void EnableMenu(const platform::Ref<platform::GameObject>& activeMenu) override;
    int DisplayedCarIndex() const override { return carIndex; }
    void BestScores();
    void SelectScene(const std::string& levelName);
    void SelectMode(int _modeIndex);
    void StartRace();
    void QuitGame();

    void SetSoundtrackVolume(float volume) override;

    platform::Ref<platform::Transform> carSpawnLocation;
    platform::Ref<platform::GameObject> optionsMenu;
    platform::Ref<platform::GameObject> carSelectionMenu;
    platform::Ref<platform::GameObject> modsSelectionMenu;
    platform::Ref<platform::GameObject> sceneSelectionMenu;
    platform::Ref<platform::GameObject> creditsMenu;
    platform::Ref<platform::GameObject> loadingScreen;
    platform::Ref<platform::Slider> loadingBar;
    platform::Ref<platform::Text> currency;
    platform::Ref<platform::GameObject> buyCarButton;
    platform::Ref<platform::GameObject> buyRealMoneyCarButton;
    platform::Ref<platform::GameObject> selectCarButton;
    platform::Ref<platform::GameObject> customizeCarButton;
    platform::Ref<platform::GameObject> modCarPanel;
    platform::Ref<platform::Text> vehicleNameText;
    platform::Ref<platform::Text> bestScoreOneWay;
    platform::Ref<platform::Text> bestScoreTwoWay;
    platform::Ref<platform::Text> bestScoreTimeLeft;
    platform::Ref<platform::Text> bestScoreBomb;
    // Started when the stored race scene is empty or not in the build.
    std::string defaultRaceScene;

    std::vector<platform::Ref<platform::GameObject>> createdCars;
    int carIndex = 0;
    platform::Ref<platform::CarController> currentCar;
    platform::Ref<TZ_ModApplier> currentApplier;
    platform::Ref<platform::AudioSource> mainMenuSoundtrack;
    std::shared_ptr<platform::AsyncLoad> async;

  private:
    void CreateSoundtrack();
    // Relocks the car on display when it was lent and its time is over.
    void EndTestDriveIfOver();

    std::string RaceSceneToLoad() const;

    bool barShownFull_ = false;
};

}  // namespace game
