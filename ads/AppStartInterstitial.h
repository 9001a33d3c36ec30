#pragma once

#include "ads/InterstitialEvents.h"
#include "game/IStartupGate.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"

#include <string>

namespace game {

// The gate between the boot scene and the main menu: once armed it waits for the allowed moment, a
// little longer for a ready ad, shows "AppStart" if it can, and hands over to the next scene exactly
// once (closed, failed, timed out or not shown). After the next scene has loaded it removes the boot
// loading screen and itself. Real time throughout.
class AppStartInterstitial : public platform::Behaviour, public IStartupGate {
  public:
    static constexpr const char* AppStartShownOnceKey = "AppStart_ShownOnce";
    static constexpr double DisplayedAdFailsafeSeconds = 120.0;
    static constexpr const char* kLoadingScreenName = "LoadingScreen_Persistent";

    static AppStartInterstitial* Instance();

    void Awake() override;
    void Start() override { startedOnce = true; }
    void OnDestroy() override;

    // The ad may show from `minDelay` from now; the gate gives up waiting at `maxTotalWait` from now.
    // Later calls can only move both moments later.
    void ArmAndRun(float minDelay, float maxTotalWait) override;

    bool Finished() const { return finished; }

    // Placement.
    std::string placementName = "AppStart";
    // Timing.
    float extraReadyDeadlineAfterAllowed = 3.0f;
    float maxAdShowSeconds = 12.0f;

  private:
    void BindAds();
    void UnbindAds();
    platform::Routine RunFlow();
    platform::Routine AdWatchdog();
    void FinishAndLoadScene();
    void OnSceneLoadedCleanupLoader(const platform::SceneInfo& scene);
    void OnDisplayed(const platform::AdInfo& adInfo);
    void OnClosed(const platform::AdInfo& adInfo);
    void OnShowFailed(const platform::AdInfo& adInfo, const platform::AdError& error);

    bool flowStarted = false;
    bool finished = false;
    bool adCallbackReceived = false;
    bool adShowInProgress = false;
    bool adDisplayStarted = false;
    double allowedAtTime = 0.0;
    double hardDeadline = 0.0;
    platform::RoutineHandle runFlowCoroutine{};
    platform::RoutineHandle adWatchdogCoroutine{};
    bool startedOnce = false;
    InterstitialEvents ads;
    platform::SubscriptionId sceneLoadedSubscription_ = 0;
};

}  // namespace game
