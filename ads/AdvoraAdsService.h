#pragma once

#include "game/IAdPrivacy.h"
#include "game/IRewardedVideoService.h"
#include "game/StoredValues.h"
#include "platform/ads/AdObjects.h"
#include "platform/ads/AdRecords.h"
#include "platform/core/ConcurrentQueue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The records of the ad-mediation SDK that pass through the service's events.
using AdInfo = platform::AdInfo;
using AdError = platform::AdError;
using InitError = platform::InitError;
using AdReward = platform::AdReward;
using InitConfiguration = platform::InitConfiguration;
using ImpressionData = platform::ImpressionData;

class QX_INIT;

// The game's one gateway to the ad-mediation SDK, kept for the whole run. It starts the analytics SDK
// and the ad SDK (with the stored consent as privacy flags), owns one interstitial, one rewarded and one
// top-banner object, retries a failed initialisation or load every retryDelaySeconds of real time (one
// the network leaves unanswered for requestTimeoutSeconds counts as failed), shows ads for placements
// behind the "RemoveAds" gate, turns the SDK's notifications into its events, and carries impressions
// from the SDK's threads to the main thread (raised in Update, in arrival order).
//
// Notifications that do not fit the state (a second close, a load answer nobody waits for, a display
// after a failure) are ignored, so a repeated or late notification has at most one effect. A rewarded
// show is bounded by two real-time watchdogs like the interstitial's: no display within
// rewardedDisplayTimeoutSeconds ends it as a display failure, no close within
// rewardedCloseTimeoutSeconds after the display ends it as a close; the rewarded object is then
// replaced, so its late notifications reach nothing. "RemoveAds" turning 1 during the run removes the
// top banner in the next frame.
//
// Abstract: QX_INIT supplies the application key and the ad-unit identifiers. Other subsystems request
// rewarded videos through its IRewardedVideo seam (the rewards' dispatch also hears the rewarded
// notifications, through IRewardedVideoService); the boot sets its privacy flags through IAdPrivacy
// and, while the boot still asks for consent (IConsentPrompt), starts the SDK once it has the answer.
class AdvoraAdsService : public platform::Behaviour, public IRewardedVideoService, public IAdPrivacy {
  public:
    static constexpr const char* RemoveAdsKey = "RemoveAds";
    // Whether the player bought the removal of ads: the stored "RemoveAds" switch.
    static bool AdsRemoved();

    // The live service, null until one was created and again after it is destroyed.
    static QX_INIT* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsInitialized() const { return isInitialized_; }
    void InitializeSdk() override;
    // Consent as the SDK's privacy flags (GDPR consent, CCPA opt-out); nothing is stored.
    void ApplyConsent(bool hasConsent) override;

    void LoadInterstitial();
    bool IsInterstitialReady() const;
    bool ShowInterstitial(const std::string& placementName);
    // The placement controllers' watchdog gave up on the interstitial shown: replace the object.
    void RecoverInterstitialAfterTimeout();

    void LoadRewarded() override;
    bool IsRewardedReady() const override;
    // An interstitial or rewarded show was accepted and has not ended.
    bool IsFullscreenAdShowing() const { return interstitial_.showing || rewarded_.showing; }
    bool ShowRewarded(const std::string& placementName) override;
    RewardGrantedEvent& RewardGrantedNotification() override { return RewardGranted; }
    ClosedEvent& RewardedClosedNotification() override { return RewardedClosed; }
    DisplayFailedEvent& RewardedDisplayFailedNotification() override { return RewardedDisplayFailed; }

    void LoadAndShowTopBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    platform::Event<const InitConfiguration&> InitializationSucceeded;
    platform::Event<const InitError&> InitializationFailed;
    platform::Event<const AdInfo&> InterstitialLoaded;
    platform::Event<const AdInfo&> InterstitialDisplayed;
    platform::Event<const AdInfo&> InterstitialClicked;
    platform::Event<const AdInfo&> InterstitialClosed;
    platform::Event<const AdInfo&, const AdError&> InterstitialDisplayFailed;
    platform::Event<const AdInfo&> RewardedLoaded;
    platform::Event<const AdInfo&> RewardedDisplayed;
    platform::Event<const AdInfo&> RewardedClicked;
    platform::Event<const AdInfo&> RewardedClosed;
    platform::Event<const AdInfo&, const AdError&> RewardedDisplayFailed;
    platform::Event<const std::string&, const AdInfo&, const AdReward&> RewardGranted;
    platform::Event<const AdInfo&> BannerLoaded;
    platform::Event<const AdInfo&> BannerClicked;
    platform::Event<const AdInfo&, const AdError&> BannerDisplayFailed;
    platform::Event<const ImpressionData&> ImpressionDataReady;

    // Settings.
    float retryDelaySeconds = 5.0f;
    // An initialisation or load the network leaves unanswered this long (real time, at least 1 s)
    // counts as failed, and is retried as a failure is.
    float requestTimeoutSeconds = 30.0f;
    float rewardedDisplayTimeoutSeconds = 12.0f;  // at least 1 s
    float rewardedCloseTimeoutSeconds = 120.0f;   // at least 1 s

    // The error codes of the rewarded watchdogs' events.
    static constexpr int kRewardedDisplayTimeout = -1001;
    static constexpr int kRewardedCloseTimeout = -1002;
    // The error code of a request that got no answer in time.
    static constexpr int kRequestTimeout = -1003;

  protected:
    AdvoraAdsService() = default;
    // A copy takes the settings; the SDK objects and the state belong to the original.
    AdvoraAdsService(const AdvoraAdsService& other);

    virtual std::string AppKey() const = 0;
    virtual std::string InterstitialAdUnitId() const = 0;
    virtual std::string RewardedAdUnitId() const = 0;
    virtual std::string BannerAdUnitId() const = 0;

  private:
    // The kinds of request that are answered, bounded and retried.
    enum class Retry { Initialization, Interstitial, Rewarded, Banner };

    // An SDK object with the service's subscriptions to it.
    template <typename Ad>
    struct Bound {
        std::shared_ptr<Ad> ad;
        std::vector<std::function<void()>> unsubscribers;
        explicit operator bool() const { return static_cast<bool>(ad); }
        Ad* operator->() const { return ad.get(); }
    };

    // The object and request state of one full-screen format.
    template <typename Ad>
    struct Fullscreen {
        Bound<Ad> object;
        bool loading = false;
        bool showing = false;    // a show was accepted and neither its close nor its failure came
        bool displayed = false;  // the show in progress reached the screen
        double displayedAt = 0.0;
    };

    // What the shared full-screen steps need to know of a format.
    struct FullscreenKind {
        const char* name;  // in log texts
        platform::AdFormat format;
        Retry retry;
        platform::Event<const AdInfo&> AdvoraAdsService::*loaded;
        platform::Event<const AdInfo&> AdvoraAdsService::*displayed;
        platform::Event<const AdInfo&> AdvoraAdsService::*clicked;
    };
    static const FullscreenKind kInterstitial;
    static const FullscreenKind kRewarded;

    static double Now();  // real time since start-up
    void ApplyStoredPrivacySettings();
    void OnInitializationSucceeded(const InitConfiguration& configuration);
    void OnInitializationFailed(const InitError& error);

    // The trimmed identifier, or empty with the warning of a missing one.
    static std::string ConfiguredUnit(const std::string& adUnitId, const char* format);
    template <typename Ad>
    void Release(Bound<Ad>& bound);
    template <typename Ad>
    void WatchImpressions(Bound<Ad>& bound);
    template <typename Ad>
    void CreateFullscreen(Fullscreen<Ad>& state, const FullscreenKind& kind, std::shared_ptr<Ad> ad);
    void CreateInterstitialAd();
    void CreateRewardedAd();
    void CreateBannerAd();

    template <typename Ad>
    void LoadFullscreen(Fullscreen<Ad>& state, const FullscreenKind& kind);
    template <typename Ad>
    static bool IsFullscreenReady(const Fullscreen<Ad>& state);
    template <typename Ad>
    static bool CanShow(const Fullscreen<Ad>& state, const FullscreenKind& kind,
                        const std::string& placementName);
    template <typename Ad>
    void OnFullscreenLoaded(Fullscreen<Ad>& state, const FullscreenKind& kind, const AdInfo& info);
    template <typename Ad>
    void OnFullscreenLoadFailed(Fullscreen<Ad>& state, const FullscreenKind& kind, const AdError& error);
    template <typename Ad>
    void OnFullscreenDisplayed(Fullscreen<Ad>& state, const FullscreenKind& kind, const AdInfo& info);

    void OnInterstitialDisplayFailed(const AdInfo& info, const AdError& error);
    void OnInterstitialClosed(const AdInfo& info);
    void OnRewardedDisplayFailed(const AdInfo& info, const AdError& error);
    void OnRewardedClosed(const AdInfo& info);
    void OnRewarded(const AdInfo& info, const AdReward& reward);
    void OnBannerLoaded(const AdInfo& info);
    void OnBannerLoadFailed(const AdError& error);
    void OnBannerDisplayFailed(const AdInfo& info, const AdError& error);

    void ScheduleRetry(Retry slot);
    void StopRetry(Retry slot);
    platform::Routine RetryAfterDelay(Retry slot);
    // Bounds the wait for the answer to the request of that kind just made; the answer stops it.
    void AwaitAnswer(Retry request);
    void StopAwaitingAnswer(Retry request);
    platform::Routine AnswerDeadline(Retry request);
    platform::Routine RewardedWatchdog();
    void EndRewardedShow();
    // The rewarded show timed out: the object is replaced and the callers hear that the show ended.
    void RecoverRewarded(bool displayed);
    void RaiseQueuedImpressions();

    bool isInitialized_ = false;
    bool initializationStarted_ = false;
    Fullscreen<platform::InterstitialAd> interstitial_;
    Fullscreen<platform::RewardedAd> rewarded_;
    Bound<platform::BannerAd> bannerAd_;
    bool bannerLoading_ = false;
    bool bannerRequested_ = false;
    bool adsRemoved_ = false;  // "RemoveAds" was seen at 1 and the banner removed
    StoredValues::KeptFlag adsRemovedStored_{RemoveAdsKey, false};  // AdsRemoved(), asked every frame
    bool rewardPending_ = false;  // the rewarded show in progress has not paid yet
    std::optional<std::string> requestedRewardedPlacement_;
    std::array<platform::RoutineHandle, 4> retries_{};
    std::array<platform::RoutineHandle, 4> answerDeadlines_{};
    platform::RoutineHandle rewardedWatchdog_;
    platform::SubscriptionId initSucceededSubscription_ = 0;
    platform::SubscriptionId initFailedSubscription_ = 0;
    platform::ConcurrentQueue<ImpressionData> pendingImpressions_;
};

}  // namespace game
