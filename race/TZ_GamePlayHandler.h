#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <array>

class TZ_PlayerHandler;

// The single controller of a race scene: clocks and audio at start, the player car's spawn, the 4 s
// countdown, the master-volume fade-in, the crash freeze and crash screen, the finish with the
// mode's score, restart and return to the main menu. The rest of the scene hears of the session
// through the static events and Instance().
class TZ_GamePlayHandler : public platform::Behaviour {
  public:
    enum class Mode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
    enum class DayOrNight { Day = 0, Night = 1 };
    using Money = std::array<int, 4>;  // distance, near misses, high speed, opposite direction

    TZ_GamePlayHandler();

    // The open scene's controller, looked up while none is cached; null outside race scenes.
    static TZ_GamePlayHandler* Instance();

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

    // The key of the mode's score.
    static const char* ScoreKey(Mode mode);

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
};
