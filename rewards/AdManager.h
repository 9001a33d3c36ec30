#pragma once

#include "game/IRewardedVideoService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "rewards/RewardGrant.h"
#include "rewards/RewardType.h"

#include <string>

namespace game {

// Turns a reward button's press into one rewarded video and, when that video pays, into one grant by
// RewardManager. One request is pending at a time: a second is refused while the first video is open,
// and allowed once it closed without paying (it then replaces the pending reward). A reward that
// arrives after the close still pays; a display failure drops the request. The ad service's rewarded
// notifications are matched to the pending request by placement name; a grant's targets are taken at the
// request, so a video that pays after a scene change still pays (see RewardManager).
//
// Kept for the whole run: the first manager becomes Instance() and survives scene loads, later copies
// remove themselves. A paid grant is saved at once, so a kill right after it loses nothing.
class AdManager : public platform::Behaviour {
  public:
    // The live manager, or null.
    static AdManager* Instance();
    // Raised after each grant with the placement of the reward.
    static platform::Event<AdPlacement>& OnRewardedAdCompleted();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Requests one video; refusals are silent and leave the state as it was.
    void ShowRewardedAd(RewardType rewardType, AdPlacement placement);
    // The service's rewarded readiness (the placement is not consulted).
    bool IsRewardedAdReady(AdPlacement placement);

    static constexpr float kReturnAdSuppressionSeconds = 90.0f;
    static constexpr const char* kSuppressAppResumeAdKey = "SuppressAppResumeAd";

    RewardType currentReward = RewardType::TripleCoins;
    AdPlacement currentPlacement = AdPlacement::TripleCoins;
    bool rewardPending = false;  // a requested video has not paid yet
    bool rewardClosed = false;   // the pending video closed without paying (yet)

  private:
    // Binds to the scene's ad service unless already bound to it; false without one.
    bool BindAds();
    void UnbindAds();
    IRewardedVideoService* BoundService() const;
    platform::Routine BindWhenServiceExists();

    void OnAdRewarded(const std::string& placementName);
    void OnAdClosed();
    void OnAdShowFailed();

    // What the pending video pays, with what it needs from the scene it was asked for in.
    RewardGrant pendingGrant_;
    platform::Ref<platform::Component> ads_;
    platform::SubscriptionId rewardedSubscription_ = 0;
    platform::SubscriptionId closedSubscription_ = 0;
    platform::SubscriptionId failedSubscription_ = 0;
};

}  // namespace game
