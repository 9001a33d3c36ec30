/*
 * Holds one pending video request and one set of subscriptions to the ad service. Start binds at
 * once or tries again each frame until a service appears, and every readiness check binds anew, so
 * a replaced service is picked up. ShowRewardedAd records the request before it calls the service;
 * the notification handlers then move the two flags. Payment or a display failure clears both,
 * while a close only marks the request as replaceable. Payment hands the stored grant to
 * RewardManager, saves, and raises the completion event last.
 */
#include "rewards/AdManager.h"

#include "game/IReturnAdSuppression.h"
#include "game/Seam.h"
#include "platform/engine/World.h"
#include "rewards/RewardManager.h"

#include <tuple>

namespace game {

namespace {

platform::Ref<AdManager>& InstanceSlot() {
    return platform::EngineStatic<platform::Ref<AdManager>>();
}

}  // namespace

AdManager* AdManager::Instance() {
    return InstanceSlot().Get();
}

platform::Event<AdPlacement>& AdManager::OnRewardedAdCompleted() {
    return platform::EngineStatic<platform::Event<AdPlacement>, AdManager>();
}

// A later copy never takes the slot. Start and OnDestroy compare Instance() with this for the same
// reason: a copy being removed must neither bind to the service nor clear the live manager's slot.
void AdManager::Awake() {
    if (Instance() != nullptr && Instance() != this) {
        platform::Destroy(gameObject());
        return;
    }
    InstanceSlot() = this;
    platform::DontDestroyOnLoad(gameObject());
}

void AdManager::Start() {
    if (Instance() != this) return;
    if (!BindAds()) StartRoutine(BindWhenServiceExists());
}

void AdManager::OnDestroy() {
    if (Instance() != this) return;
    UnbindAds();
    InstanceSlot() = nullptr;
}

platform::Routine AdManager::BindWhenServiceExists() {
    while (!BindAds()) co_await platform::NextFrame{};
}

IRewardedVideoService* AdManager::BoundService() const {
    return SeamOf<IRewardedVideoService>(ads_);
}

bool AdManager::BindAds() {
    IRewardedVideoService* current = FindSeam<IRewardedVideoService>();
    // Already bound to this service: subscribing again would deliver each payment twice.
    if (current != nullptr && current == BoundService()) return true;
    UnbindAds();
    if (current == nullptr) return false;
    ads_ = dynamic_cast<platform::Component*>(current);
    rewardedSubscription_ = current->RewardGrantedNotification().Subscribe(
        [this](const std::string& placementName, const platform::AdInfo&, const platform::AdReward&) {
            OnAdRewarded(placementName);
        });
    closedSubscription_ =
        current->RewardedClosedNotification().Subscribe([this](const platform::AdInfo&) { OnAdClosed(); });
    failedSubscription_ = current->RewardedDisplayFailedNotification().Subscribe(
        [this](const platform::AdInfo&, const platform::AdError&) { OnAdShowFailed(); });
    return true;
}

void AdManager::UnbindAds() {
    // A destroyed service took its subscriptions with it.
    if (IRewardedVideoService* old = BoundService()) {
        old->RewardGrantedNotification().Unsubscribe(rewardedSubscription_);
        old->RewardedClosedNotification().Unsubscribe(closedSubscription_);
        old->RewardedDisplayFailedNotification().Unsubscribe(failedSubscription_);
    }
    rewardedSubscription_ = closedSubscription_ = failedSubscription_ = 0;
    ads_ = nullptr;
}

bool AdManager::IsRewardedAdReady(AdPlacement) {
    // BindAds must come first: BoundService() is dereferenced only once a binding is known to
    // exist.
    return BindAds() && BoundService()->IsRewardedReady();
}

void AdManager::ShowRewardedAd(RewardType rewardType, AdPlacement placement) {
    if (rewardPending && !rewardClosed) return;
    if (!IsRewardedAdReady(placement)) return;
    // The new request is in place before ShowRewarded runs, so a notification raised inside that
    // call finds it. If the call is refused, all five values go back together, and an earlier
    // video that closed unpaid can still pay its own reward.
    auto previous = std::tuple(currentReward, currentPlacement, rewardPending, rewardClosed, pendingGrant_);
    rewardPending = true;
    rewardClosed = false;
    currentReward = rewardType;
    currentPlacement = placement;
    pendingGrant_ = RewardGrant::For(rewardType);
    if (!BoundService()->ShowRewarded(PlacementName(placement))) {
        std::tie(currentReward, currentPlacement, rewardPending, rewardClosed, pendingGrant_) =
            std::move(previous);
        return;
    }
    // The video takes the player out of the game: no return ad or black cover when they come back.
    if (auto* returnAds = FindSeam<IReturnAdSuppression>()) {
        returnAds->SuppressBlackoutAndReturnAds(kReturnAdSuppressionSeconds);
    }
}

void AdManager::OnAdRewarded(const std::string& placementName) {
    if (!rewardPending) return;
    // An empty name counts as a match; a name of another placement leaves the request pending.
    if (!placementName.empty() && placementName != PlacementName(currentPlacement)) return;
    // Cleared before the grant, so a repeated notification for the same video stops at the first
    // test.
    rewardPending = false;
    rewardClosed = false;
    platform::Preferences().SetInt(kSuppressAppResumeAdKey, 1);
    if (RewardManager* rewards = RewardManager::Instance()) rewards->GiveReward(pendingGrant_);
    // The player watched a whole video for this: the grant must survive a kill in this very frame.
    platform::Preferences().Save();
    platform::Event<AdPlacement>& completed = OnRewardedAdCompleted();
    if (completed.HasSubscribers()) completed.Raise(currentPlacement);
}

void AdManager::OnAdClosed() {
    // After a payment nothing is pending, so the usual close that follows it changes nothing.
    if (rewardPending) rewardClosed = true;
}

void AdManager::OnAdShowFailed() {
    rewardPending = false;
    rewardClosed = false;
}

}  // namespace game
