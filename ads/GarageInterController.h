#pragma once

#include "ads/SafeInterstitialFlow.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

// The garage's staged interstitial ("CarSelection") on every Nth press of the car arrows of this
// scene's visit. The presses are stored as the lifetime arrow count. A cadence below 1 shows nothing,
// with a warning at start.
class GarageInterController : public SafeInterstitialFlow {
  public:
    static constexpr const char* ArrowClicksKey = "CarSelection_ArrowClicks_Lifetime";

    GarageInterController() : SafeInterstitialFlow("CarSelection") {}

    void Start() override;

    // Bound to the car arrow buttons.
    void ArrowClicked();
    int ClickCount() const { return clickCount; }

    // Settings.
    int triggerEveryNClicks = 7;
    platform::Ref<platform::CanvasGroup> garageUI;

  protected:
    bool EnterFlow() override;
    platform::CanvasGroup* MenuUI() const override { return garageUI.Get(); }
    float WaitWithoutScreenFade() const override { return 0.0f; }

  private:
    int clickCount = 0;
};

}  // namespace game
