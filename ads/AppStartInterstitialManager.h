#pragma once

#include "ads/InterstitialEvents.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/RoutineScheduler.h"

#include <string>

namespace game {

// The older start-and-resume interstitial: nothing in the game creates or calls it; a scene that
// places it gets "AppStart" on request and again on each return to the game once it has shown. It has
// no cover, no minimum pause and no suppression window (AppOpenReturnAdsManager has them).
// Process-wide: the first copy keeps itself across scene loads, later ones remove their object.
class AppStartInterstitialManager : public platform::Behaviour {
  public:
    static constexpr const char* AppStartPlacement = "AppStart";
    static constexpr double kReadyWaitSeconds = 5.0;

    static AppStartInterstitialManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Waits up to 5 s of game time for a ready interstitial, then shows it if there is one.
    void TryShowAppStartInterstitial();

    bool IsAdShowing() const { return isAdShowing; }

  private:
    platform::Routine TryShowRoutine();
    void Show();
    void BindAds();
    void OnAdEnded(const platform::AdInfo& adInfo);

    bool isAdShowing = false;
    bool hasShownOnce = false;
    std::string pendingPlacement;
    InterstitialEvents ads;
};

}  // namespace game
