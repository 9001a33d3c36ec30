#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

class TZ_GamePlayHandler;

// The crash screen's button: tries the "Crashed" interstitial, removes the screen and has the session
// finish the race 2 s of real time after the attempt is over, whether or not an ad showed.
class CrashedController : public platform::Behaviour {
  public:
    void Awake() override;

    // The button operation.
    void CrashCar();
    // Starts the session's finish after `delay` seconds of real time (see StartFinish).
    void RunFinishRace(float delay);

    static constexpr float kFinishDelay = 2.0f;
    static constexpr const char* kPlacement = "Crashed";

    platform::Ref<TZ_GamePlayHandler> gameplayHandler;
    platform::Ref<platform::GameObject> activeCrashUI;
    platform::Ref<platform::GameObject> crashedUIPrefab;  // kept for the scene data; nothing reads it

  private:
    // The wait runs on the session controller while it is active and enabled (so it outlives the crash
    // screen), else on the crash screen while that stands, else on the session if its object is active.
    static void StartFinish(const platform::Ref<TZ_GamePlayHandler>& session,
                            const platform::Ref<CrashedController>& screen, float delay);
    platform::Routine FinishRaceHere(float delay);
};

}  // namespace game
