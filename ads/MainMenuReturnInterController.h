#pragma once

#include "ads/SafeInterstitialFlow.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

// The main menu's staged interstitial ("MainMenu"), once, when the menu opens after the pause menu's
// main-menu button asked for it. The request is used up whatever follows; only a ready ad starts the
// flow. While the flow runs, the stored internal-ad mark keeps the return-from-background ad away, and
// the mark is cleared when the flow ends or is cut off with the scene.
class MainMenuReturnInterController : public SafeInterstitialFlow {
  public:
    static constexpr const char* PP_PendingKey = "PendingMainMenuInter";

    MainMenuReturnInterController() : SafeInterstitialFlow("MainMenu") {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Asks for the interstitial at the next opening of the main menu.
    static void ScheduleOnNextMainMenu();

    // Settings.
    float interCooldown = 35.0f;
    float firstShowDelayFromAppStart = 0.0f;
    platform::Ref<platform::CanvasGroup> menuUI;

  protected:
    bool EnterFlow() override;
    platform::CanvasGroup* MenuUI() const override { return menuUI.Get(); }
    float WaitWithoutScreenFade() const override { return kWaitWithoutScreenFade; }
    void OnShowRequested() override;
    void OnShowAccepted() override;
    void LeaveFlow() override;

  private:
    static constexpr float kWaitWithoutScreenFade = 0.12f;

    void TryShowIfPending();

    float appStartTime = 0.0f;
    float lastInterTime = -999.0f;
};

}  // namespace game
