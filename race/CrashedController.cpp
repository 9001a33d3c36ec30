#include "race/CrashedController.h"

#include "game/ICrashInterstitial.h"
#include "game/Seam.h"
#include "platform/engine/World.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

void CrashedController::Awake() {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
}

void CrashedController::CrashCar() {
    if (ICrashInterstitial* interstitial = FindSeam<ICrashInterstitial>()) {
        // The completion runs at once, so the finish wait starts with the press either way.
        interstitial->ShowInterstitialAdDirect(kPlacement, [self = platform::Ref<CrashedController>(this)] {
            if (self) self->RunFinishRace(kFinishDelay);
        });
    } else {
        RunFinishRace(kFinishDelay);
    }
    if (activeCrashUI) platform::Destroy(*activeCrashUI);
}

void CrashedController::RunFinishRace(float delay) {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
    if (!gameplayHandler) return;
    if (gameplayHandler->isActiveAndEnabled()) {
        gameplayHandler->StartRoutine(gameplayHandler->FinishRaceDelayed(delay));
    } else {
        StartRoutine(FinishRaceHere(delay));
    }
}

// Hosted here, the wait must not outlive the session controller it finishes.
platform::Routine CrashedController::FinishRaceHere(float delay) {
    co_await platform::WaitForSecondsRealtime{delay};
    if (gameplayHandler) gameplayHandler->FinishRace();
}

}  // namespace game
