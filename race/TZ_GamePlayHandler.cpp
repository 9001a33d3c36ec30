/*
 * Runs one race from spawn to finish. Awake resets time and sound and picks the music and the
 * mode; Start spawns the stored car and begins the countdown, after which the player gets control.
 * A crash stores the score, tells the listeners and freezes the game; FinishRace then marks the
 * race finished and raises the pause event. Other code follows through the events, while `phase_`,
 * `gameStarted` and `paused` hold the state. Freeze stops scaled time, so whatever must follow a
 * crash has to wait in real time.
 */
#include "race/TZ_GamePlayHandler.h"

#include "game/IBannerRemoval.h"
#include "game/Seam.h"
#include "game/StoredValues.h"
#include "game/TZ_API.h"
#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_PlayerCars.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Saturate.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_PlayerHandler.h"

#include <algorithm>

namespace game {

namespace {

// Callers with reference arguments name the types, as in RaiseIfHeard<TZ_PlayerHandler&>: the
// parameters are by value, and deduction alone would yield a plain type that conflicts with the
// event's.
template <typename... Args>
void RaiseIfHeard(platform::Event<Args...>& event, Args... args) {
    if (event.HasSubscribers()) event.Raise(args...);
}

constexpr float kMasterVolumeFadeDelay = 0.5f;

}  // namespace

TZ_GamePlayHandler::TZ_GamePlayHandler() {
    RegisterMethod("FinishRace", &TZ_GamePlayHandler::FinishRace);
}

// The tag types keep the four events without arguments apart; without them all four would be one
// and the same event.
platform::Event<>& TZ_GamePlayHandler::OnCountDownStarted() {
    return platform::EngineStatic<platform::Event<>, struct CountDownStartedTag>();
}
platform::Event<>& TZ_GamePlayHandler::OnRaceStarted() {
    return platform::EngineStatic<platform::Event<>, struct RaceStartedTag>();
}
platform::Event<TZ_PlayerHandler&>& TZ_GamePlayHandler::OnPlayerSpawned() {
    return platform::EngineStatic<platform::Event<TZ_PlayerHandler&>>();
}
platform::Event<TZ_PlayerHandler&, const TZ_GamePlayHandler::Money&>& TZ_GamePlayHandler::OnPlayerDied() {
    return platform::EngineStatic<platform::Event<TZ_PlayerHandler&, const Money&>>();
}
platform::Event<>& TZ_GamePlayHandler::OnPaused() {
    return platform::EngineStatic<platform::Event<>, struct PausedTag>();
}
platform::Event<>& TZ_GamePlayHandler::OnResumed() {
    return platform::EngineStatic<platform::Event<>, struct ResumedTag>();
}

const char* TZ_GamePlayHandler::ScoreKey(Mode mode) {
    return TZ_API::kScoreKeys[static_cast<std::size_t>(std::clamp(static_cast<int>(mode), 0, 3))];
}

// Undoes the stopped time and paused listener that Freeze leaves, so a race loaded after a
// finished one can run. The volume starts at 0 for Update to raise.
void TZ_GamePlayHandler::Awake() {
    platform::Time::SetTimeScale(1.0f);
    platform::AudioListener::SetVolume(0.0f);
    platform::AudioListener::SetPaused(false);
    gameStarted = false;

    const TZ_VexaroProperties* properties = TZ_VexaroProperties::Instance();
    if (properties != nullptr && !properties->gameplayClips.empty()) {
        const auto& clips = properties->gameplayClips;
        const auto choice =
            static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(clips.size())));
        platform::AudioSource& music =
            TZ_CreateAudioSource::NewAudioSource(gameObject(), {.name = "GamePlay Soundtrack",
                                                                .volume = 0.35f,
                                                                .clip = clips[choice],
                                                                .loop = true,
                                                                .playNow = true});
        music.volume = StoredValues::Volume("MusicVolume", 0.35f);
        // Keeps the music playing while Freeze holds the listener paused.
        music.ignoreListenerPause = true;
        gameplaySoundtrack = music;
    }

    // A stored mode that is none of the four keeps the scene's.
    selectedModeIndex = StoredValues::IntIn("SelectedModeIndex", 0, 3, static_cast<int>(mode));
    mode = static_cast<Mode>(selectedModeIndex);
}

// Listeners learn of the car before the countdown begins. Without a car that event is left out,
// but the countdown still runs.
void TZ_GamePlayHandler::Start() {
    SpawnPlayer();
    if (player) RaiseIfHeard<TZ_PlayerHandler&>(OnPlayerSpawned(), *player);
    StartRoutine(CountDown());
}

void TZ_GamePlayHandler::SpawnPlayer() {
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    if (catalogue == nullptr || catalogue->cars.empty()) {
        platform::Log::Error("TZ_GamePlayHandler: no car catalogue to spawn from");
        return;
    }
    // A stored index outside the catalogue (an older or edited store) falls back to the first car.
    selectedCarIndex =
        StoredValues::IntIn("SelectedPlayerCarIndex", 0, static_cast<int>(catalogue->cars.size()) - 1, 0);
    const Cars& entry = catalogue->cars[static_cast<std::size_t>(selectedCarIndex)];
    if (!entry.playerCar) {
        platform::Log::Error("TZ_GamePlayHandler: catalogue car {} has no car model", selectedCarIndex);
        return;
    }
    // Without a spawn location the car stands at the origin, unrotated. Its engine runs, but it
    // takes no control until CountDown hands it over.
    const platform::Transform* at = spawnLocation.Get();
    platform::CarController* car =
        platform::Vehicles::Spawn(*entry.playerCar, at ? at->position() : platform::Vec3{},
                                  at ? at->rotation() : platform::math::Identity(),
                                  {.asPlayer = true, .controllable = false, .engineRunning = true});
    if (car == nullptr) return;
    player = car->GetComponent<TZ_PlayerHandler>();
    if (player) player->canCrash = true;
    // The car is already rolling along +z when it appears: a minimumSpeed of 35 gives 20.
    if (platform::RigidBody* body = car->rigidBody()) body->SetVelocity({0.0f, 0.0f, minimumSpeed / 1.75f});
    // The vehicle platform's stored setup came with the spawn, before the car's upgrades were applied:
    // loading it again here would undo them.
    StartRoutine(ApplyDayOrNight());
}

platform::Routine TZ_GamePlayHandler::CountDown() {
    RaiseIfHeard(OnCountDownStarted());
    co_await platform::WaitForSeconds{kCountdownSeconds};
    // The state changes before the event, so listeners to OnRaceStarted already find the race
    // running and the car controllable.
    gameStarted = true;
    phase_ = RacePhase::Racing;
    if (player && player->carController) platform::Vehicles::SetControllable(*player->carController, true);
    RaiseIfHeard(OnRaceStarted());
}

platform::Routine TZ_GamePlayHandler::ApplyDayOrNight() {
    co_await platform::WaitForPhysicsStep{};
    if (player && player->carController) player->carController->SetLowBeam(dayOrNight == DayOrNight::Night);
}

void TZ_GamePlayHandler::Update() {
    const float volume = platform::AudioListener::Volume();
    // The volume moves by up to 1 per second, so a stored 0.8 is reached from 0 in about 0.8 s.
    // While it is below 1 the test keeps passing, and later changes to the setting are followed
    // too.
    if (volume < 1.0f && !paused && platform::Time::TimeSinceLevelLoad() > kMasterVolumeFadeDelay) {
        const float target = StoredValues::Volume("MasterVolume", 1.0f);
        platform::AudioListener::SetVolume(
            platform::math::MoveTowards(volume, target, platform::Time::DeltaTime()));
    }
}

// Sets fixed values rather than toggling, so FinishRace can call it on a game that the crash has
// already frozen.
void TZ_GamePlayHandler::Freeze() {
    platform::Time::SetTimeScale(0.0f);
    platform::AudioListener::SetPaused(true);
    if (player && player->carController) platform::Vehicles::SetControllable(*player->carController, false);
}

void TZ_GamePlayHandler::CrashedPlayer(TZ_PlayerHandler& crashed, const Money& money) {
    // The run's pay went into the store just now; its score goes in the same frame, so that one commit
    // holds all the run earned and no quit or kill before the end menu keeps the one without the other.
    KeepBestScore(crashed);
    gameStarted = false;
    phase_ = RacePhase::Crashed;
    endReason_ = crashed.EndReason();
    // Raised once the phase and the end reason are set, so that listeners can read them, and
    // before time stops.
    RaiseIfHeard<TZ_PlayerHandler&, const Money&>(OnPlayerDied(), crashed, money);
    if (IBannerRemoval* banner = FindSeam<IBannerRemoval>()) banner->DestroyBanner();
    Freeze();
    if (player) {
        if (platform::RigidBody* body = player->rigid.Get()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    if (crashedUIPrefab) {
        platform::GameObject& screen = platform::Instantiate(*crashedUIPrefab);
        screen.SetActive(true);
        activeCrashUI = screen;
    }
}

platform::Routine TZ_GamePlayHandler::FinishRaceDelayed(float delay) {
    // After a crash the time scale is 0, so a wait in scaled time would never end.
    co_await platform::WaitForSecondsRealtime{delay};
    FinishRace();
}

void TZ_GamePlayHandler::FinishRace() {
    phase_ = RacePhase::Finished;
    // The finish shares the pause event, but `paused` stays as it was; `phase_` is what tells the
    // two apart.
    RaiseIfHeard(OnPaused());
    Freeze();
}

void TZ_GamePlayHandler::KeepBestScore(const TZ_PlayerHandler& crashed) const {
    // The key is shown everywhere as the mode's best score, so a lower run never replaces it.
    const int score = platform::Saturate<int>(crashed.score);
    const char* key = ScoreKey(mode);
    // A run of 700 against a stored 900 writes 900 back; with nothing stored, a positive score
    // beats the default 0.
    platform::Preferences().SetInt(key, std::max(score, platform::Preferences().GetInt(key, 0)));
}

void TZ_GamePlayHandler::RestartGame() {
    platform::Scenes().LoadScene(platform::Scenes().ActiveScene().buildIndex);
}

void TZ_GamePlayHandler::MainMenu() {
    platform::Scenes().LoadScene(1);
    platform::Preferences().SetInt("TestDriveActive", 0);
    platform::Preferences().Save();
}

// Flips the flag and tells the listeners; time and sound are not stopped here. The flag also holds
// the volume fade in Update.
void TZ_GamePlayHandler::Paused() {
    paused = !paused;
    RaiseIfHeard(paused ? OnPaused() : OnResumed());
}

}  // namespace game
