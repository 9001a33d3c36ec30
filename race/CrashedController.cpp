#include "race/CrashedController.h"

#include "platform/engine/World.h"
#include "race/IDirectInterstitial.h"
#include "race/TZ_GamePlayHandler.h"

void CrashedController::Awake() {
    if (!gameplayHandler) gameplayHandler = TZ_GamePlayHandler::Instance();
}

void CrashedController::CrashCar() {
    if (IDirectInterstitial* interstitial = platform::FindObjectOfType<IDirectInterstitial>()) {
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
