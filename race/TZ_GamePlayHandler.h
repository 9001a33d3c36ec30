#pragma once

#include "game/IRaceSession.h"
#include "game/RaceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"

namespace game {

class TZ_PlayerHandler;

// The single controller of a race scene: clocks and audio at start, the player car's spawn, the 4 s
// countdown, the master-volume fade-in, the crash with the mode's score, its freeze and crash screen,
// the finish, restart and return to the main menu. The rest of the scene hears of the session
// through the static events and Instance().
// Instance() is the open scene's controller, null outside race scenes.
class TZ_GamePlayHandler : public platform::SceneSingleton<TZ_GamePlayHandler>, public IRaceSession {
  public:
    using Mode = game::Mode;
    using DayOrNight = game::DayOrNight;
    using Money = game::Money;

    TZ_GamePlayHandler();

    static platform::Event<>& OnCountDownStarted();
    static platform::Event<>& OnRaceStarted();
    static platform::Event<TZ_PlayerHandler&>& OnPlayerSpawned();
    static platform::Event<TZ_PlayerHandler&, const Money&>& OnPlayerDied();
    static platform::Event<>& OnPaused();
    static platform::Event<>& OnResumed();

    void Awake() override;
    void Start() override;
    void Update() override;

    void CrashedPlayer(TZ_PlayerHandler& crashed, const Money& money);
    platform::Routine FinishRaceDelayed(float delay);
    void FinishRace();
    void RestartGame();
    void MainMenu();
    void Paused();

    // Game seconds from the start of the scene to the start of the race.
    static constexpr float kCountdownSeconds = 4.0f;

    // The key of the mode's score.
    static const char* ScoreKey(Mode mode);

    Mode RaceMode() const override { return mode; }
    bool RaceRunning() const override { return gameStarted; }
    RacePhase Phase() const { return phase_; }
    // Why the run ended, as the crashed car's run state told it; None before the crash.
    RunEnd EndReason() const { return endReason_; }

    DayOrNight dayOrNight = DayOrNight::Day;
    Mode mode = Mode::OneWay;
    platform::Ref<platform::Transform> spawnLocation;
    platform::Ref<TZ_PlayerHandler> player;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    bool gameStarted = false;
    bool paused = false;
    float minimumSpeed = 20.0f;
    platform::Ref<platform::AudioSource> gameplaySoundtrack;
    platform::Ref<platform::GameObject> crashedUIPrefab;
    platform::Ref<platform::GameObject> activeCrashUI;

  private:
    void SpawnPlayer();
    platform::Routine CountDown();
    platform::Routine ApplyDayOrNight();
    // Time scale 0, audio paused, the player car's control off.
    void Freeze();
    // Stores the run's score under the mode's key unless the key holds a higher one.
    void KeepBestScore(const TZ_PlayerHandler& crashed) const;

    RacePhase phase_ = RacePhase::CountingDown;
    RunEnd endReason_ = RunEnd::None;
};

}  // namespace game
