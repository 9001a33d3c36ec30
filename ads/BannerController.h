#pragma once

#include "ads/AdvoraAdsService.h"
#include "game/IBannerRemoval.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

// Puts the top banner on screen while it is enabled: it asks the ad service for the banner once the
// service exists (waiting frame by frame), hides it when disabled and removes it when destroyed, so
// leaving a scene first hides and then destroys the banner and the next scene's controller makes a new one.
// The race removes the banner at a crash through the IBannerRemoval seam. A banner click holds off
// the return-from-background ad and its cover for 10 s: the player comes back from the advertiser.
class BannerController : public platform::Behaviour, public IBannerRemoval {
  public:
    BannerController() = default;
    // A copy is not bound and waits for nothing: that state belongs to the original.
    BannerController(const BannerController& other) : platform::Behaviour(other) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Removes the banner (the race calls it on a crash).
    void DestroyBanner() override;
    // For scene controls.
    void LoadBanner();
    void ShowBanner();

  private:
    void BindAds();
    void UnbindAds();
    void OnBannerClicked(const platform::AdInfo& adInfo);
    platform::Routine BindAndLoadWhenAvailable();

    platform::Ref<AdvoraAdsService> ads;
    platform::SubscriptionId bannerClicked = 0;
    platform::RoutineHandle bindRoutine;
};

}  // namespace game
