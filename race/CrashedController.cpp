#include "race/CrashedController.h"

#include "game/ICrashInterstitial.h"
#include "game/Seam.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

void CrashedController::Awake() {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
}

void CrashedController::CrashCar() {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
    if (ICrashInterstitial* interstitial = FindSeam<ICrashInterstitial>()) {
        // An ad completes after it closes, frames later, when this screen and this component are gone:
        // the completion holds what the finish needs, never this component alone.
        interstitial->ShowInterstitialAdDirect(
            kPlacement, [session = gameplayHandler, screen = platform::Ref<CrashedController>(this)] {
                StartFinish(session, screen, kFinishDelay);
            });
    } else {
        RunFinishRace(kFinishDelay);
    }
    if (activeCrashUI) platform::Destroy(*activeCrashUI);
}

void CrashedController::RunFinishRace(float delay) {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
    StartFinish(gameplayHandler, this, delay);
}

void CrashedController::StartFinish(const platform::Ref<TZ_GamePlayHandler>& session,
                                    const platform::Ref<CrashedController>& screen, float delay) {
    if (!session) return;
    if (session->isActiveAndEnabled() || (!screen && session->gameObject().activeInHierarchy())) {
        session->StartRoutine(session->FinishRaceDelayed(delay));
    } else if (screen) {
        screen->StartRoutine(screen->FinishRaceHere(delay));
    } else {
        platform::Log::Warning("CrashedController: the race session is inactive; the race cannot finish");
    }
}

// Hosted here, the wait must not outlive the session controller it finishes.
platform::Routine CrashedController::FinishRaceHere(float delay) {
    co_await platform::WaitForSecondsRealtime{delay};
    if (gameplayHandler) gameplayHandler->FinishRace();
}

}  // namespace game
