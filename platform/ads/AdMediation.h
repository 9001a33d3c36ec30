#pragma once

#include "platform/ads/AdObjects.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/MainThreadQueue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The ad-mediation SDK: one per engine, reached through AdSdk(). It is initialised once with an
// application key (and no user id), carries the privacy flags, creates the ad objects per ad unit and
// answers the capping query. Its two initialisation notifications are process-wide and, like the ad
// objects' notifications, reach the main thread (see AdObject).
//
// Implementations: SandboxAdNetwork (the game's) and ScriptedAdNetwork (tests deliver every report).
class AdMediation : public EngineSystem {
  public:
    ~AdMediation() override;

    void Initialize(const std::string& appKey);
    void SetGdprConsent(bool consent) { gdprConsent_ = consent; }
    void SetCcpaOptOut(bool optOut) { ccpaOptOut_ = optOut; }
    std::optional<bool> gdprConsent() const { return gdprConsent_; }
    std::optional<bool> ccpaOptOut() const { return ccpaOptOut_; }

    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId);
    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId,
                                           const BannerConfiguration& configuration);

    // Whether the network's frequency rules hold the placement back for this format now.
    virtual bool IsPlacementCapped(AdFormat format, std::string_view placement) const = 0;

    Event<const InitConfiguration&> initializationSucceeded;
    Event<const InitError&> initializationFailed;

    // The network's reports, from any thread while the network exists.
    void ReportInitialized(const InitConfiguration& configuration);
    void ReportInitializationFailed(const InitError& error);

    const std::shared_ptr<MainThreadQueue>& mainThread() const { return mainThread_; }

  protected:
    explicit AdMediation(std::shared_ptr<MainThreadQueue> mainThread);

    virtual void OnInitialize(const std::string& appKey) = 0;
    virtual void OnCreate(const std::shared_ptr<AdObject>& ad) { static_cast<void>(ad); }
    virtual void OnLoad(AdObject& ad) = 0;
    virtual void OnShow(AdObject& ad, const std::string& placement) = 0;
    virtual void OnHide(BannerAd& banner) { static_cast<void>(banner); }
    virtual void OnDestroy(AdObject& ad) { static_cast<void>(ad); }

  private:
    friend class AdObject;
    friend class FullscreenAd;
    friend class BannerAd;

    template <typename Ad, typename... Args>
    std::shared_ptr<Ad> Create(Args&&... args);

    std::shared_ptr<MainThreadQueue> mainThread_;
    std::optional<bool> gdprConsent_;
    std::optional<bool> ccpaOptOut_;
    std::vector<std::weak_ptr<AdObject>> created_;
};

// The current engine's ad SDK. When none was installed, a scripted network that answers nothing is
// installed, so a scene with the ad service runs quietly without ads.
AdMediation& AdSdk();

// Installs the engine's ad SDK; only one per engine (throws std::logic_error for a second).
template <typename Network, typename... Args>
Network& InstallAdSdk(Args&&... args);

void EnsureNoAdSdkInstalled();

}  // namespace platform

#include "platform/engine/Engine.h"

namespace platform {

template <typename Network, typename... Args>
Network& InstallAdSdk(Args&&... args) {
    EnsureNoAdSdkInstalled();
    return Engine::Current().AddSystem<Network>(std::forward<Args>(args)..., Engine::Current().MainThread());
}

}  // namespace platform
