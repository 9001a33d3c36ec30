/*
 * Holds what ad networks share: it creates the ad objects, keeps weak references to them, and
 * passes initialisation reports on to the main thread. The game owns the ads, and the network only
 * detaches itself from those still alive when it goes. The free functions at the end keep one
 * network per engine and supply a scripted one when none is there.
 */
#include "platform/ads/AdMediation.h"

#include "platform/ads/ScriptedAdNetwork.h"

#include <stdexcept>

namespace platform {

AdMediation::AdMediation(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {}

AdMediation::~AdMediation() {
    // Objects the game still holds outlive the network: they go quiet instead of calling back into it.
    for (const std::weak_ptr<AdObject>& weak : created_) {
        if (const std::shared_ptr<AdObject> ad = weak.lock()) ad->network_ = nullptr;
    }
}

void AdMediation::Initialize(const std::string& appKey) {
    OnInitialize(appKey);
}

template <typename Ad, typename... Args>
std::shared_ptr<Ad> AdMediation::Create(Args&&... args) {
    auto ad = std::make_shared<Ad>(*this, std::forward<Args>(args)...);
    // Clearing expired entries at each creation keeps the list from growing with ads the game has
    // long released.
    std::erase_if(created_, [](const std::weak_ptr<AdObject>& weak) { return weak.expired(); });
    created_.push_back(ad);
    // The hook runs after make_shared has finished, so weak_from_this and shared_from_this already
    // work on the ad.
    OnCreate(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdMediation::CreateInterstitial(const std::string& adUnitId) {
    return Create<InterstitialAd>(adUnitId);
}

std::shared_ptr<RewardedAd> AdMediation::CreateRewarded(const std::string& adUnitId) {
    return Create<RewardedAd>(adUnitId);
}

std::shared_ptr<BannerAd> AdMediation::CreateBanner(const std::string& adUnitId,
                                                    const BannerConfiguration& configuration) {
    return Create<BannerAd>(adUnitId, configuration);
}

// The network outlives every task it posts: the engine drains its queue only while its systems exist.
void AdMediation::ReportInitialized(const InitConfiguration& configuration) {
    // The configuration is captured by value because the task may run after the caller's object is
    // gone.
    mainThread_->RunOrPost([this, configuration] { initializationSucceeded.Raise(configuration); });
}

void AdMediation::ReportInitializationFailed(const InitError& error) {
    mainThread_->RunOrPost([this, error] { initializationFailed.Raise(error); });
}

void EnsureNoAdSdkInstalled() {
    if (Engine::Current().GetSystem<AdMediation>() != nullptr)
        throw std::logic_error("an ad SDK is already installed in this engine");
}

AdMediation& AdSdk() {
    if (auto* installed = Engine::Current().GetSystem<AdMediation>()) return *installed;
    // The first call settles the choice: a network meant to replace the scripted one must be
    // installed before it, or InstallAdSdk throws.
    return InstallAdSdk<ScriptedAdNetwork>();
}

}  // namespace platform
