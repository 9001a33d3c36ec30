/*
 * Runs the garage menu from its opening to the start of a race. Awake builds one hidden car per
 * catalogue entry, and SpawnCar then makes the car at carIndex the visible one and sets the
 * buttons by ownership. Browsing, buying and a refused race start all change state first and call
 * SpawnCar again to redraw. Choices of car, mode and scene pass through the preferences. StartRace
 * begins a held load, which Update follows each frame and releases.
 */
#include "garage/TZ_MainMenuHandler.h"

#include "game/StoredValues.h"
#include "game/TZ_API.h"
#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_PlayerCars.h"
#include "game/TZ_VexaroProperties.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_ModHandler.h"
#include "garage/TZ_UIInfoDisplayer.h"
#include "garage/TestDriveManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/vehicle/Vehicles.h"

#include <string>

namespace game {
namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// A missing catalogue counts as empty, so createdCars stays empty and the loop in CreateCars never
// touches the null pointer.
std::size_t CatalogueSize() {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    return catalogue != nullptr ? catalogue->cars.size() : 0;
}

}  // namespace

// The order matters: carIndex and createdCars have to be set before SpawnCar, which checks one
// against the other and shows nothing when the index does not fit.
void TZ_MainMenuHandler::Awake() {
    platform::Time::SetTimeScale(1.0f);
    platform::AudioListener::SetVolume(StoredValues::Volume("MasterVolume", 1.0f));
    platform::AudioListener::SetPaused(false);
    platform::Application::SetTargetFrameRate(60);
    CreateSoundtrack();

    // A stored index outside the catalogue (an older or edited store) shows the first car, as the race does.
    carIndex = StoredValues::IntIn("SelectedPlayerCarIndex", 0, static_cast<int>(CatalogueSize()) - 1, 0);
    CreateCars();
    SpawnCar();
    EnableMenu(carSelectionMenu);
}

void TZ_MainMenuHandler::CreateSoundtrack() {
    const TZ_VexaroProperties* tuning = TZ_VexaroProperties::Instance();
    if (tuning == nullptr || tuning->mainMenuClips.empty()) return;
    const auto& clips = tuning->mainMenuClips;
    const auto pick = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(clips.size())));
    platform::AudioSource& music = TZ_CreateAudioSource::NewAudioSource(
        gameObject(), "Main Menu Soundtrack", 0.0f, 0.0f, StoredValues::Volume("MusicVolume", 0.35f),
        clips[pick], true, true, false);
    // Keeps the menu music audible while the listener is paused.
    music.ignoreListenerPause = true;
    mainMenuSoundtrack = music;
}

void TZ_MainMenuHandler::CreateCars() {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    // One slot per catalogue entry, filled with null first. An entry without a model, or one that
    // fails to spawn, keeps its null, so index i means the same car in both lists.
    createdCars.assign(CatalogueSize(), nullptr);
    const platform::Vec3 position = carSpawnLocation ? carSpawnLocation->position() : platform::Vec3{};
    const platform::Quat rotation =
        carSpawnLocation ? carSpawnLocation->rotation() : platform::math::Identity();
    for (std::size_t index = 0; index < createdCars.size(); ++index) {
        const Cars& entry = catalogue->cars[index];
        if (!entry.playerCar) {
            platform::Log::Error("TZ_MainMenuHandler: catalogue car {} has no car model", index);
            continue;
        }
        platform::CarController* car = platform::Vehicles::Spawn(*entry.playerCar, position, rotation, {});
        if (car == nullptr) continue;
        car->SetLowBeam(true);
        // Cars wait inactive; SpawnCar activates the one on display.
        car->gameObject().SetActive(false);
        createdCars[index] = car->gameObject();
    }
}

void TZ_MainMenuHandler::SpawnCar() {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    // Also catches the -1 that NegativeCarIndex produces when there are no cars.
    if (catalogue == nullptr || carIndex < 0 || carIndex >= static_cast<int>(createdCars.size())) return;
    const Cars& entry = catalogue->cars[static_cast<std::size_t>(carIndex)];

    // Has to precede the ownership test below, because ending a drive relocks the car.
    EndTestDriveIfOver();
    // A free or unlocked car becomes owned for good the first time it is shown.
    if (entry.price <= 0 || entry.unlocked) TZ_API::UnlockVehice(carIndex);
    const bool owned = TZ_API::OwnedVehicle(carIndex);
    // The search includes inactive objects, since the buy button is hidden while an owned car is
    // on display.
    platform::Text* priceLabel =
        buyCarButton ? buyCarButton->GetComponentInChildren<platform::Text>(true) : nullptr;
    if (priceLabel != nullptr) priceLabel->SetText(owned ? std::string() : std::to_string(entry.price));
    SetActive(buyCarButton, !owned);
    SetActive(buyRealMoneyCarButton, !owned);
    SetActive(selectCarButton, owned);
    SetActive(customizeCarButton, owned);
    // The panel is only closed here, never opened: browsing from an owned car to an unowned one
    // must not leave customisation open.
    if (!owned) SetActive(modCarPanel, false);

    // The car that was showing goes back to the spawn point, so it stands there when it is next
    // shown. When SpawnCar runs again for the same car, this switches it off and the code below
    // switches it on again.
    for (const auto& car : createdCars) {
        if (!car || !car->activeSelf()) continue;
        car->SetActive(false);
        if (carSpawnLocation) {
            car->transform().SetPosition(carSpawnLocation->position());
            car->transform().SetRotation(carSpawnLocation->rotation());
        }
    }
    const platform::Ref<platform::GameObject>& shown = createdCars[static_cast<std::size_t>(carIndex)];
    // Cleared first, so that an empty slot does not leave these pointing at the previous car. The
    // name, price and buttons still change for such an entry.
    currentCar = nullptr;
    currentApplier = nullptr;
    if (shown) {
        // Showing the car runs its customisation again.
        shown->SetActive(true);
        currentCar = shown->GetComponent<platform::CarController>();
        currentApplier = shown->GetComponent<TZ_ModApplier>();
    }
    SetText(vehicleNameText, entry.vehicleName);
    if (TZ_ModHandler* customisation = TZ_ModHandler::Instance()) customisation->ChooseClass(nullptr);
}

void TZ_MainMenuHandler::EndTestDriveIfOver() {
    // Checked at the moment of use, not only at the test drives' once-a-second check: an ended drive
    // is never offered for a race.
    if (auto* testDrives = platform::FindObjectOfType<TestDriveManager>()) testDrives->EndIfOver(carIndex);
}

void TZ_MainMenuHandler::PositiveCarIndex() {
    ++carIndex;
    // Wraps round: with 10 cars, index 9 is followed by 0.
    if (carIndex >= static_cast<int>(createdCars.size())) carIndex = 0;
    SpawnCar();
}

void TZ_MainMenuHandler::NegativeCarIndex() {
    --carIndex;
    // Wraps the other way: with 10 cars, index 0 is followed by 9.
    if (carIndex < 0) carIndex = static_cast<int>(createdCars.size()) - 1;
    SpawnCar();
}

void TZ_MainMenuHandler::BuyCar() {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    if (catalogue == nullptr || carIndex < 0 || carIndex >= static_cast<int>(catalogue->cars.size())) return;
    if (TZ_API::OwnedVehicle(carIndex)) {
        platform::Log::Error("Car is already owned!");
        return;
    }
    const int price = catalogue->cars[static_cast<std::size_t>(carIndex)].price;
    const int coins = TZ_API::GetCurrency();
    // With price 12000 and 9500 coins the popup asks for 2500 more, and nothing is charged or
    // unlocked.
    if (coins < price) {
        TZ_UIInfoDisplayer::ShowNotEnoughCoins("You have to earn " +
                                               std::to_string(static_cast<long long>(price) - coins) +
                                               " more coins to buy this car");
        return;
    }
    TZ_API::ConsumeCurrency(price);
    TZ_API::UnlockVehice(carIndex);
    // Reads the ownership again, which swaps the buy buttons for select and customise.
    SpawnCar();
}

void TZ_MainMenuHandler::SelectCar() {
    // Awake reads this key to choose the car to open with. Browsing alone does not write it.
    platform::Preferences().SetInt("SelectedPlayerCarIndex", carIndex);
}

void TZ_MainMenuHandler::EnableMenu(const platform::Ref<platform::GameObject>& activeMenu) {
    for (const auto* menu : {&optionsMenu, &carSelectionMenu, &modsSelectionMenu, &sceneSelectionMenu,
                             &creditsMenu, &loadingScreen}) {
        SetActive(*menu, false);
    }
    // Comes after the loop because activeMenu is usually one of the six panels just hidden.
    SetActive(activeMenu, true);
    // The first test keeps an empty argument from matching an unassigned modsSelectionMenu.
    if (activeMenu && activeMenu == modsSelectionMenu) BestScores();
}

void TZ_MainMenuHandler::BestScores() {
    const std::array<int, 4> scores = TZ_API::GetHighScores();
    // The labels must stand in the order of the scores, as the loop pairs them by position.
    const std::array<const platform::Ref<platform::Text>*, 4> labels = {&bestScoreOneWay, &bestScoreTwoWay,
                                                                        &bestScoreTimeLeft, &bestScoreBomb};
    for (std::size_t mode = 0; mode < labels.size(); ++mode)
        SetText(*labels[mode], "BEST SCORE\n" + std::to_string(scores[mode]));
}

void TZ_MainMenuHandler::SelectScene(const std::string& levelName) {
    platform::Preferences().SetString("SelectedScene", levelName);
}

void TZ_MainMenuHandler::SelectMode(int _modeIndex) {
    platform::Preferences().SetInt("SelectedModeIndex", _modeIndex);
}

std::string TZ_MainMenuHandler::RaceSceneToLoad() const {
    const std::string stored = platform::Preferences().GetString("SelectedScene", "");
    if (!stored.empty() && platform::Scenes().SceneNamed(stored)) return stored;
    platform::Log::Warning("TZ_MainMenuHandler: no race scene '{}'; starting '{}'", stored, defaultRaceScene);
    // The default is not looked up here; StartRace deals with a load that does not start.
    return defaultRaceScene;
}

void TZ_MainMenuHandler::StartRace() {
    // Only an owned car is raced: a lent car whose drive ran out while the player chose mode and road
    // is shown again with its price.
    EndTestDriveIfOver();
    if (!TZ_API::OwnedVehicle(carIndex)) {
        platform::Log::Warning(
            "TZ_MainMenuHandler: car {} is not owned (a test drive ended?); showing it "
            "again instead of racing it",
            carIndex);
        SpawnCar();
        EnableMenu(carSelectionMenu);
        return;
    }
    // Stored only after the ownership test, so a refused start leaves the stored choice as it was.
    SelectCar();
    EnableMenu(loadingScreen);
    const std::string scene = RaceSceneToLoad();
    async = platform::Scenes().LoadSceneAsync(scene);
    // Without any scene to load the loading panel would stay up for good: back to the scene choice.
    if (!async) {
        EnableMenu(sceneSelectionMenu);
        return;
    }
    // The race opens once the bar has shown the load complete (see Update).
    async->allowSceneActivation = false;
    // Reset for each load, so that a full bar from an earlier one cannot open this race too early.
    barShownFull_ = false;
}

void TZ_MainMenuHandler::QuitGame() {
    platform::Application::Quit();
}

void TZ_MainMenuHandler::Update() {
    // Refreshed every frame, so purchases need not update the balance label themselves.
    SetText(currency, std::to_string(TZ_API::GetCurrency()));
    if (async && !async->isDone) {
        // If the load is first ready on frame 10, that frame fills the bar and sets barShownFull_
        // at the end; frame 11 finds both true and allows activation. Setting the flag before the
        // test would lose that frame.
        const bool ready = async->progress >= platform::AsyncLoad::kReadyToActivate;
        // The race opens once the full bar has been on the screen for a frame.
        if (ready && barShownFull_) async->allowSceneActivation = true;
        if (loadingBar) loadingBar->SetValue(ready ? 1.0f : async->progress);
        barShownFull_ = ready;
    }
}

void TZ_MainMenuHandler::SetSoundtrackVolume(float volume) {
    // Changes only the playing source and stores nothing. The source is empty when there was no
    // tuning asset or no clip.
    if (mainMenuSoundtrack) mainMenuSoundtrack->volume = volume;
}

}  // namespace game
