/*
 * Drives ads through a request-and-answer cycle: a request sets its state flag and arms a timer
 * before it calls the SDK, and the answer clears both, then raises an event or schedules a retry.
 * Awake claims the single instance and subscribes to the SDK before initialization can start;
 * success creates the ad objects and requests their first loads. Interstitial and rewarded ads
 * share template steps told apart by a FullscreenKind, while the banner keeps its own flags. Retry
 * and deadline handles sit in two arrays indexed by Retry, and a routine clears its own entry
 * before it acts, because the methods it calls may stop or refill that entry.
 */
#include "ads/AdvoraAdsService.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "ads/QX_INIT.h"
#include "game/IConsentPrompt.h"
#include "game/Seam.h"
#include "game/StoredConsent.h"
#include "game/StoredValues.h"
#include "platform/ads/AdMediation.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view kWhitespace = " \t\n\r\f\v";
constexpr float kStartSuppressionSeconds = 30.0f;

// Cuts whitespace from both ends and keeps it inside. For two spaces, "ab" and one space, first is
// 2 and the last kept index is 3, so the length is 3 - 2 + 1 = 2.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    // Text that is empty or all whitespace ends here, so the subtraction below never works with
    // npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

platform::Ref<QX_INIT>& InstanceSlot() {
    return platform::EngineStatic<platform::Ref<QX_INIT>, AdvoraAdsService>();
}

// Subscribes a member handler to an SDK event and remembers how to undo it.
template <typename Event, typename Handler>
void Watch(std::vector<std::function<void()>>& unsubscribers, Event& event, Handler handler) {
    // The undo step holds the event by reference, so it must run while the ad object that owns the
    // event is still alive. Release keeps to that order.
    auto id = event.Subscribe(std::move(handler));
    unsubscribers.push_back([&event, id]() mutable { event.Unsubscribe(id); });
}

}  // namespace

// Members not listed start at their defaults, the public events included, so listeners of the
// original are not carried over to the copy.
AdvoraAdsService::AdvoraAdsService(const AdvoraAdsService& other)
    : platform::Behaviour(other),
      retryDelaySeconds(other.retryDelaySeconds),
      requestTimeoutSeconds(other.requestTimeoutSeconds),
      rewardedDisplayTimeoutSeconds(other.rewardedDisplayTimeoutSeconds),
      rewardedCloseTimeoutSeconds(other.rewardedCloseTimeoutSeconds) {}

QX_INIT* AdvoraAdsService::Instance() {
    return InstanceSlot().Get();
}

double AdvoraAdsService::Now() {
    return platform::Time::RealtimeSinceStartupAsDouble();
}

bool AdvoraAdsService::AdsRemoved() {
    return StoredValues::Flag(RemoveAdsKey, false);
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void AdvoraAdsService::Awake() {
    // A second instance destroys its own object before it subscribes or touches the SDKs. Its
    // OnDestroy then returns early because the slot names the first instance, whose ads and
    // subscriptions stay untouched.
    QX_INIT* current = Instance();
    if (current != nullptr && current != this) {
        platform::Destroy(gameObject());
        return;
    }
    // The slot is typed as the derived class, so the cast checks the real type at run time and
    // yields null for any other subclass.
    InstanceSlot() = dynamic_cast<QX_INIT*>(this);
    platform::DontDestroyOnLoad(gameObject());
    platform::AnalyticsSdk().Start();
    // The privacy flags are set before any path in this method can initialize the SDK, so it
    // starts with the stored answer.
    ApplyStoredPrivacySettings();
    platform::AdMediation& sdk = platform::AdSdk();
    // Both subscriptions precede InitializeSdk, so even an answer raised from inside that call is
    // heard.
    initSucceededSubscription_ = sdk.initializationSucceeded.Subscribe(
        [this](const InitConfiguration& configuration) { OnInitializationSucceeded(configuration); });
    initFailedSubscription_ =
        sdk.initializationFailed.Subscribe([this](const InitError& error) { OnInitializationFailed(error); });
    // A boot still asking for consent starts the SDK with the answer's flags.
    const IConsentPrompt* prompt = FindSeam<IConsentPrompt>();
    if (prompt == nullptr || !prompt->ConsentPending()) InitializeSdk();
    // No return ad or cover in the first half minute, while the start-up flows show their own ads.
    if (AppOpenReturnAdsManager* returnAds = AppOpenReturnAdsManager::Instance())
        returnAds->SuppressBlackoutAndReturnAds(kStartSuppressionSeconds);
}

void AdvoraAdsService::Update() {
    // adsRemoved_ latches the change: the banner is destroyed in the first frame that sees the
    // stored flag, and later frames skip the work.
    if (!adsRemoved_ && adsRemovedStored_.Get()) {
        adsRemoved_ = true;
        DestroyBanner();
    }
    RaiseQueuedImpressions();
}

void AdvoraAdsService::OnDestroy() {
    // Only the instance in the slot tears down. Without this test a rejected duplicate would empty
    // the slot and leave the live service unreachable.
    if (Instance() != this) return;
    platform::AdMediation& sdk = platform::AdSdk();
    sdk.initializationSucceeded.Unsubscribe(initSucceededSubscription_);
    sdk.initializationFailed.Unsubscribe(initFailedSubscription_);
    // Release also removes the handlers, which capture this and must not be called once the
    // service is gone.
    Release(interstitial_.object);
    Release(rewarded_.object);
    DestroyBanner();
    InstanceSlot() = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Initialisation and consent

void AdvoraAdsService::ApplyStoredPrivacySettings() {
    ApplyConsent(StoredConsent::Granted());
}

// One answer drives both flags in opposite directions: true gives GDPR consent true and CCPA
// opt-out false, and false gives the reverse.
void AdvoraAdsService::ApplyConsent(bool hasConsent) {
    platform::AdMediation& sdk = platform::AdSdk();
    sdk.SetGdprConsent(hasConsent);
    sdk.SetCcpaOptOut(!hasConsent);
}

void AdvoraAdsService::InitializeSdk() {
    // Makes repeated calls harmless: the boot, a retry and Awake may all call this, but only one
    // attempt is open at a time.
    if (isInitialized_ || initializationStarted_) return;
    const std::string key = Trimmed(AppKey());
    // A missing key leaves initializationStarted_ false and schedules no retry, so a later call
    // can still start the SDK once the key is there.
    if (key.empty()) {
        platform::Log::Warning("Advora initialization is waiting for QX_KEY.");
        return;
    }
    // The flag and the deadline come before the SDK call. OnInitializationFailed ignores an answer
    // while the flag is false, so a failure reported from inside Initialize would otherwise be
    // lost.
    initializationStarted_ = true;
    AwaitAnswer(Retry::Initialization);
    platform::AdSdk().Initialize(key);
}

void AdvoraAdsService::OnInitializationSucceeded(const InitConfiguration& configuration) {
    // Only isInitialized_ is tested, not initializationStarted_, so a success that comes after its
    // deadline still counts. StopRetry below then cancels the attempt scheduled by that timeout.
    if (isInitialized_) return;  // a repeated success: everything is registered already
    isInitialized_ = true;
    initializationStarted_ = false;
    StopAwaitingAnswer(Retry::Initialization);
    StopRetry(Retry::Initialization);
    // The objects must exist before the loads, since LoadFullscreen returns at once without one.
    CreateInterstitialAd();
    CreateRewardedAd();
    LoadInterstitial();
    LoadRewarded();
    // A banner asked for before initialization was only remembered in bannerRequested_; the
    // request is carried out here.
    if (bannerRequested_) LoadAndShowTopBanner();
    // Raised last, so listeners find the service initialized and the first loads already
    // requested.
    InitializationSucceeded.Raise(configuration);
}

void AdvoraAdsService::OnInitializationFailed(const InitError& error) {
    if (!initializationStarted_) return;  // no attempt is waiting for this answer
    isInitialized_ = false;
    initializationStarted_ = false;
    StopAwaitingAnswer(Retry::Initialization);
    platform::Log::Error("Advora initialization failed ({}): {}", error.code, error.message);
    InitializationFailed.Raise(error);
    ScheduleRetry(Retry::Initialization);
}

// ---------------------------------------------------------------------------------------------------
// Ad objects

const AdvoraAdsService::FullscreenKind AdvoraAdsService::kInterstitial{
    "interstitial",
    platform::AdFormat::Interstitial,
    Retry::Interstitial,
    &AdvoraAdsService::InterstitialLoaded,
    &AdvoraAdsService::InterstitialDisplayed,
    &AdvoraAdsService::InterstitialClicked};
// The member pointers let the shared steps raise the right event for each format. Both kinds are
// static because the handlers made in CreateFullscreen keep references to them.
const AdvoraAdsService::FullscreenKind AdvoraAdsService::kRewarded{"rewarded",
                                                                   platform::AdFormat::Rewarded,
                                                                   Retry::Rewarded,
                                                                   &AdvoraAdsService::RewardedLoaded,
                                                                   &AdvoraAdsService::RewardedDisplayed,
                                                                   &AdvoraAdsService::RewardedClicked};

// The format is used only in the warning. Callers take an empty result as "create no object".
std::string AdvoraAdsService::ConfiguredUnit(const std::string& adUnitId, const char* format) {
    std::string unit = Trimmed(adUnitId);
    if (unit.empty()) platform::Log::Warning("Advora {} ad unit ID is empty.", format);
    return unit;
}

// Unsubscribing comes first, so nothing the SDK reports during or after Destroy gets back to the
// service. The bound is then emptied, which lets the create methods build a new object; an already
// empty one is left alone.
template <typename Ad>
void AdvoraAdsService::Release(Bound<Ad>& bound) {
    if (!bound) return;
    for (const std::function<void()>& unsubscribe : bound.unsubscribers) unsubscribe();
    bound.ad->Destroy();
    bound = {};
}

template <typename Ad>
void AdvoraAdsService::WatchImpressions(Bound<Ad>& bound) {
    // The SDK may call this from any thread: it only queues.
    auto id = bound->impressionDataReady.Subscribe(
        [this](const ImpressionData& impression) { pendingImpressions_.Push(impression); });
    // The undo step shares ownership of the ad, so the object is still alive when its subscription
    // is removed.
    bound.unsubscribers.push_back([ad = bound.ad, id]() mutable { ad->impressionDataReady.Unsubscribe(id); });
}

// Subscribes the handlers both formats have in common; the callers add those that differ. The
// handlers hold state and kind by reference, so state must be a member of the service and not a
// local.
template <typename Ad>
void AdvoraAdsService::CreateFullscreen(Fullscreen<Ad>& state, const FullscreenKind& kind,
                                        std::shared_ptr<Ad> ad) {
    state.object.ad = std::move(ad);
    Ad& created = *state.object.ad;
    auto& off = state.object.unsubscribers;
    Watch(off, created.loaded,
          [this, &state, &kind](const AdInfo& info) { OnFullscreenLoaded(state, kind, info); });
    Watch(off, created.loadFailed,
          [this, &state, &kind](const AdError& error) { OnFullscreenLoadFailed(state, kind, error); });
    Watch(off, created.displayed,
          [this, &state, &kind](const AdInfo& info) { OnFullscreenDisplayed(state, kind, info); });
    // Clicks change no state, so they are passed on without the checks the other notifications go
    // through.
    Watch(off, created.clicked, [this, &kind](const AdInfo& info) { (this->*kind.clicked).Raise(info); });
    WatchImpressions(state.object);
}

void AdvoraAdsService::CreateInterstitialAd() {
    // An existing object is kept. To get a fresh one, Release must run first, as the timeout
    // recovery does.
    if (interstitial_.object) return;
    const std::string unit = ConfiguredUnit(InterstitialAdUnitId(), kInterstitial.name);
    if (unit.empty()) return;
    CreateFullscreen(interstitial_, kInterstitial, platform::AdSdk().CreateInterstitial(unit));
    platform::InterstitialAd& ad = *interstitial_.object.ad;
    auto& off = interstitial_.object.unsubscribers;
    Watch(off, ad.displayFailed,
          [this](const AdInfo& info, const AdError& error) { OnInterstitialDisplayFailed(info, error); });
    Watch(off, ad.closed, [this](const AdInfo& info) { OnInterstitialClosed(info); });
}

void AdvoraAdsService::CreateRewardedAd() {
    if (rewarded_.object) return;
    const std::string unit = ConfiguredUnit(RewardedAdUnitId(), kRewarded.name);
    if (unit.empty()) return;
    CreateFullscreen(rewarded_, kRewarded, platform::AdSdk().CreateRewarded(unit));
    platform::RewardedAd& ad = *rewarded_.object.ad;
    auto& off = rewarded_.object.unsubscribers;
    Watch(off, ad.displayFailed,
          [this](const AdInfo& info, const AdError& error) { OnRewardedDisplayFailed(info, error); });
    Watch(off, ad.closed, [this](const AdInfo& info) { OnRewardedClosed(info); });
    // The reward has its own notification, separate from the close, and OnRewarded accepts it
    // before or after that close.
    Watch(off, ad.rewarded, [this](const AdInfo& info, const AdReward& reward) { OnRewarded(info, reward); });
}

// Fills bannerAd_ without checking for an earlier banner, so the caller must make sure that it is
// empty. With no unit ID it stays empty.
void AdvoraAdsService::CreateBannerAd() {
    const std::string unit = ConfiguredUnit(BannerAdUnitId(), "banner");
    if (unit.empty()) return;
    platform::BannerConfiguration configuration;
    configuration.size = platform::BannerSize::Adaptive;
    configuration.adaptiveWidth = -1.0f;
    configuration.position = platform::BannerPosition::TopCenter;
    // A loaded banner appears without a call to Show, which is why OnBannerLoaded has to hide one
    // that is no longer wanted.
    configuration.displayOnLoad = true;
    configuration.respectSafeArea = true;
    bannerAd_.ad = platform::AdSdk().CreateBanner(unit, configuration);
    platform::BannerAd& ad = *bannerAd_.ad;
    auto& off = bannerAd_.unsubscribers;
    Watch(off, ad.loaded, [this](const AdInfo& info) { OnBannerLoaded(info); });
    Watch(off, ad.loadFailed, [this](const AdError& error) { OnBannerLoadFailed(error); });
    Watch(off, ad.clicked, [this](const AdInfo& info) { BannerClicked.Raise(info); });
    Watch(off, ad.displayFailed,
          [this](const AdInfo& info, const AdError& error) { OnBannerDisplayFailed(info, error); });
    WatchImpressions(bannerAd_);
}

// ---------------------------------------------------------------------------------------------------
// What interstitials and rewarded ads share

template <typename Ad>
void AdvoraAdsService::LoadFullscreen(Fullscreen<Ad>& state, const FullscreenKind& kind) {
    // Callers may ask for a load at any time: before initialization, without an object, during a
    // load or a show, or with an ad ready, the request is dropped.
    if (!isInitialized_ || !state.object || state.loading || state.showing || state.object->IsReady()) return;
    // Set before Load, because the answer handlers ignore answers while loading is false.
    state.loading = true;
    AwaitAnswer(kind.retry);
    state.object->Load();
}

// An ad being shown does not count as ready, whatever the SDK says, so a second show cannot start
// on top of it.
template <typename Ad>
bool AdvoraAdsService::IsFullscreenReady(const Fullscreen<Ad>& state) {
    return !state.showing && state.object && state.object->IsReady();
}

template <typename Ad>
bool AdvoraAdsService::CanShow(const Fullscreen<Ad>& state, const FullscreenKind& kind,
                               const std::string& placementName) {
    if (!IsFullscreenReady(state)) return false;
    // The cap applies to named placements only; an empty name skips the question.
    return placementName.empty() || !platform::AdSdk().IsPlacementCapped(kind.format, placementName);
}

template <typename Ad>
void AdvoraAdsService::OnFullscreenLoaded(Fullscreen<Ad>& state, const FullscreenKind& kind,
                                          const AdInfo& info) {
    if (!state.loading) return;  // nothing waits for this answer
    state.loading = false;
    StopAwaitingAnswer(kind.retry);
    // A retry may still be waiting if the load was requested by other means in the meantime; it
    // has nothing left to do.
    StopRetry(kind.retry);
    (this->*kind.loaded).Raise(info);
}

// Serves both the SDK's failure and the missed deadline. With the default settings, a load
// requested at 0 s and never answered fails at 30 s and is requested again at 35 s.
template <typename Ad>
void AdvoraAdsService::OnFullscreenLoadFailed(Fullscreen<Ad>& state, const FullscreenKind& kind,
                                              const AdError& error) {
    if (!state.loading) return;
    state.loading = false;
    StopAwaitingAnswer(kind.retry);
    platform::Log::Warning("Advora {} load failed ({}): {}", kind.name, error.code, error.message);
    ScheduleRetry(kind.retry);
}

template <typename Ad>
void AdvoraAdsService::OnFullscreenDisplayed(Fullscreen<Ad>& state, const FullscreenKind& kind,
                                             const AdInfo& info) {
    // A repeated display must not move displayedAt, from which the rewarded watchdog counts the
    // time to close.
    if (!state.showing || state.displayed) return;
    state.displayed = true;
    state.displayedAt = Now();
    (this->*kind.displayed).Raise(info);
}

// ---------------------------------------------------------------------------------------------------
// Interstitial

void AdvoraAdsService::LoadInterstitial() {
    LoadFullscreen(interstitial_, kInterstitial);
}

bool AdvoraAdsService::IsInterstitialReady() const {
    return IsFullscreenReady(interstitial_);
}

// False means that no show began, so no close or failure event will follow. After true, showing
// stays set until one of them arrives or the recovery runs.
bool AdvoraAdsService::ShowInterstitial(const std::string& placementName) {
    if (AdsRemoved() || !CanShow(interstitial_, kInterstitial, placementName)) return false;
    interstitial_.showing = true;
    interstitial_.displayed = false;
    interstitial_.object->Show(placementName);
    return true;
}

// Raises no event: the watchdog that calls this already knows that the show ended.
void AdvoraAdsService::RecoverInterstitialAfterTimeout() {
    if (!interstitial_.showing) return;
    // Cleared before the reload, which LoadFullscreen would refuse during a show.
    interstitial_.showing = false;
    Release(interstitial_.object);
    if (isInitialized_) {
        CreateInterstitialAd();
        LoadInterstitial();
    }
}

void AdvoraAdsService::OnInterstitialDisplayFailed(const AdInfo& info, const AdError& error) {
    if (!interstitial_.showing) return;
    // Cleared before the event, so a listener that asks IsFullscreenAdShowing gets false and may
    // start another ad. The reload comes after the listeners.
    interstitial_.showing = false;
    platform::Log::Warning("Advora interstitial display failed ({}): {}", error.code, error.message);
    InterstitialDisplayFailed.Raise(info, error);
    LoadInterstitial();
}

void AdvoraAdsService::OnInterstitialClosed(const AdInfo& info) {
    if (!interstitial_.showing) return;
    interstitial_.showing = false;
    InterstitialClosed.Raise(info);
    LoadInterstitial();
}

// ---------------------------------------------------------------------------------------------------
// Rewarded

void AdvoraAdsService::LoadRewarded() {
    LoadFullscreen(rewarded_, kRewarded);
}

bool AdvoraAdsService::IsRewardedReady() const {
    return IsFullscreenReady(rewarded_);
}

bool AdvoraAdsService::ShowRewarded(const std::string& placementName) {
    // The RemoveAds flag is not consulted here, so rewarded ads stay available to players who
    // removed the others.
    if (!CanShow(rewarded_, kRewarded, placementName)) return false;
    requestedRewardedPlacement_ = placementName;
    // All show state and the watchdog are in place before Show, since the SDK's notifications are
    // dropped while showing or rewardPending_ is false.
    rewarded_.showing = true;
    rewarded_.displayed = false;
    rewardPending_ = true;
    rewardedWatchdog_ = StartRoutine(RewardedWatchdog());
    rewarded_.object->Show(placementName);
    return true;
}

// For endings reported by the SDK. The watchdog's own path goes through RecoverRewarded, which
// drops the handle instead of stopping the routine that is running it.
void AdvoraAdsService::EndRewardedShow() {
    rewarded_.showing = false;
    StopRoutine(rewardedWatchdog_);
    rewardedWatchdog_ = {};
}

// Waits in two stages on the real-time clock. With the defaults, a show accepted at 100 s must
// display by 112 s; if it displays at 103 s, it must close by 103 + 120 = 223 s. A normal ending
// stops the routine through EndRewardedShow.
platform::Routine AdvoraAdsService::RewardedWatchdog() {
    const double displayDeadline = Now() + std::max(1.0, static_cast<double>(rewardedDisplayTimeoutSeconds));
    co_await platform::WaitUntil{
        [this, displayDeadline] { return rewarded_.displayed || Now() >= displayDeadline; }};
    if (!rewarded_.displayed) {
        RecoverRewarded(false);
        co_return;
    }
    const double closeDeadline =
        rewarded_.displayedAt + std::max(1.0, static_cast<double>(rewardedCloseTimeoutSeconds));
    co_await platform::WaitUntil{[closeDeadline] { return Now() >= closeDeadline; }};
    RecoverRewarded(true);
}

void AdvoraAdsService::RecoverRewarded(bool displayed) {
    if (!rewarded_.showing) return;
    rewarded_.showing = false;
    rewardedWatchdog_ = {};
    // The timed-out show can no longer pay, even if its reward was still outstanding.
    rewardPending_ = false;
    // The record has to be read from the old object before Release destroys it, because the events
    // below still need it.
    const AdInfo info =
        rewarded_.object->Info(requestedRewardedPlacement_.value_or(""));  // set while showing
    Release(rewarded_.object);
    // The replacement is created and its load requested before the event, so listeners already
    // meet the new object.
    if (isInitialized_) {
        CreateRewardedAd();
        LoadRewarded();
    }
    if (displayed) {
        platform::Log::Warning("Advora rewarded ad did not close in time; treated as closed");
        RewardedClosed.Raise(info);
    } else {
        const AdError error{kRewardedDisplayTimeout, "the ad did not display in time"};
        platform::Log::Warning("Advora rewarded display failed ({}): {}", error.code, error.message);
        requestedRewardedPlacement_.reset();
        RewardedDisplayFailed.Raise(info, error);
    }
}

void AdvoraAdsService::OnRewardedDisplayFailed(const AdInfo& info, const AdError& error) {
    if (!rewarded_.showing) return;
    requestedRewardedPlacement_.reset();
    // A show that failed to display earns nothing, so a stray reward notification is ignored from
    // here on.
    rewardPending_ = false;
    EndRewardedShow();
    platform::Log::Warning("Advora rewarded display failed ({}): {}", error.code, error.message);
    RewardedDisplayFailed.Raise(info, error);
    LoadRewarded();
}

void AdvoraAdsService::OnRewardedClosed(const AdInfo& info) {
    if (!rewarded_.showing) return;
    // The stored placement stays: a reward may still follow the close.
    EndRewardedShow();
    RewardedClosed.Raise(info);
    LoadRewarded();
}

void AdvoraAdsService::OnRewarded(const AdInfo& info, const AdReward& reward) {
    // The flag is independent of showing, which EndRewardedShow clears, so a reward that follows
    // the close is still granted.
    if (!rewardPending_) return;  // one reward per accepted show
    rewardPending_ = false;
    // The placement given to ShowRewarded wins; if that was empty, the one reported by the SDK is
    // used.
    const std::string placement = requestedRewardedPlacement_ && !requestedRewardedPlacement_->empty()
                                      ? *requestedRewardedPlacement_
                                      : info.placement;
    requestedRewardedPlacement_.reset();
    RewardGranted.Raise(placement, info, reward);
}

// ---------------------------------------------------------------------------------------------------
// Top banner

void AdvoraAdsService::LoadAndShowTopBanner() {
    if (AdsRemoved()) return;
    // Remembered even before initialization, so OnInitializationSucceeded can pick the request up.
    bannerRequested_ = true;
    if (!isInitialized_) return;
    if (!bannerAd_) CreateBannerAd();
    // The object is tested again because CreateBannerAd leaves it empty when no unit ID is
    // configured. A load already under way is not doubled.
    if (!bannerAd_ || bannerLoading_) return;
    bannerLoading_ = true;
    AwaitAnswer(Retry::Banner);
    bannerAd_->Load();
}

void AdvoraAdsService::ShowBanner() {
    if (AdsRemoved()) return;
    bannerRequested_ = true;
    if (!isInitialized_) return;
    if (bannerAd_) {
        // An existing banner is only made visible; no new load is requested.
        bannerAd_->Show();
    } else {
        LoadAndShowTopBanner();
    }
}

// Keeps the object for a later ShowBanner. A load under way goes on, but its success is hidden
// again and its failure is not retried.
void AdvoraAdsService::HideBanner() {
    bannerRequested_ = false;
    StopRetry(Retry::Banner);
    if (bannerAd_) bannerAd_->Hide();
}

// The retry is stopped as well, since LoadAndShowTopBanner would set bannerRequested_ again and
// bring the banner back. Works equally when there is no banner.
void AdvoraAdsService::DestroyBanner() {
    bannerRequested_ = false;
    StopRetry(Retry::Banner);
    bannerLoading_ = false;
    StopAwaitingAnswer(Retry::Banner);
    Release(bannerAd_);
}

// Unlike the full-screen handler, this does not require bannerLoading_, so a load that succeeds
// after its deadline still counts and cancels the pending retry.
void AdvoraAdsService::OnBannerLoaded(const AdInfo& info) {
    bannerLoading_ = false;
    StopAwaitingAnswer(Retry::Banner);
    StopRetry(Retry::Banner);
    if (bannerRequested_) {
        BannerLoaded.Raise(info);
    } else {
        bannerAd_->Hide();
    }
}

void AdvoraAdsService::OnBannerLoadFailed(const AdError& error) {
    bannerLoading_ = false;
    StopAwaitingAnswer(Retry::Banner);
    platform::Log::Warning("Advora banner load failed ({}): {}", error.code, error.message);
    if (bannerRequested_) ScheduleRetry(Retry::Banner);
}

// Only reports the failure: the banner object, its flags and its retry stay as they are.
void AdvoraAdsService::OnBannerDisplayFailed(const AdInfo& info, const AdError& error) {
    platform::Log::Warning("Advora banner display failed ({}): {}", error.code, error.message);
    BannerDisplayFailed.Raise(info, error);
}

// ---------------------------------------------------------------------------------------------------
// Retries and impressions

void AdvoraAdsService::ScheduleRetry(Retry slot) {
    // The enumerators run from 0 to 3 and index the arrays of four handles, so a new kind of
    // request needs larger arrays.
    platform::RoutineHandle& handle = retries_[static_cast<std::size_t>(slot)];
    // A routine stopped by a deactivation leaves its handle behind; that slot counts as empty.
    if (IsRoutineRunning(handle) || !isActiveAndEnabled()) return;
    handle = StartRoutine(RetryAfterDelay(slot));
}

// An empty slot is normal here, as the success handlers call this whether or not a retry was
// waiting.
void AdvoraAdsService::StopRetry(Retry slot) {
    platform::RoutineHandle& handle = retries_[static_cast<std::size_t>(slot)];
    if (!handle) return;
    StopRoutine(handle);
    handle = {};
}

platform::Routine AdvoraAdsService::RetryAfterDelay(Retry slot) {
    co_await platform::WaitForSecondsRealtime{retryDelaySeconds};
    // Cleared before the request: a success inside the call would otherwise stop this very
    // routine, and a failure would find it still running and schedule no further retry.
    retries_[static_cast<std::size_t>(slot)] = {};
    // The methods called check the current state themselves, so a retry that is no longer needed
    // does nothing for initialization and full-screen ads.
    switch (slot) {
        case Retry::Initialization:
            InitializeSdk();
            break;
        case Retry::Interstitial:
            LoadInterstitial();
            break;
        case Retry::Rewarded:
            LoadRewarded();
            break;
        case Retry::Banner:
            LoadAndShowTopBanner();
            break;
    }
}

void AdvoraAdsService::AwaitAnswer(Retry request) {
    // A new request gets the full time: a deadline left from an earlier one is stopped first, so
    // it cannot fail this one early.
    StopAwaitingAnswer(request);
    // Routines are started only on an active, enabled object; otherwise no deadline runs and the
    // wait ends with the SDK's answer.
    if (isActiveAndEnabled())
        answerDeadlines_[static_cast<std::size_t>(request)] = StartRoutine(AnswerDeadline(request));
}

void AdvoraAdsService::StopAwaitingAnswer(Retry request) {
    platform::RoutineHandle& handle = answerDeadlines_[static_cast<std::size_t>(request)];
    if (IsRoutineRunning(handle)) StopRoutine(handle);
    handle = {};
}

platform::Routine AdvoraAdsService::AnswerDeadline(Retry request) {
    // The setting has a floor of one second: 30 stays 30, while 0.2 becomes 1.
    const float timeout = std::max(1.0f, requestTimeoutSeconds);
    co_await platform::WaitForSecondsRealtime{timeout};
    // Cleared first because the failure handlers call StopAwaitingAnswer, which would otherwise
    // stop the routine they are running in.
    answerDeadlines_[static_cast<std::size_t>(request)] = {};
    const std::string message = fmt::format("the network did not answer within {} s", timeout);
    switch (request) {
        case Retry::Initialization:
            OnInitializationFailed({kRequestTimeout, message});
            break;
        case Retry::Interstitial:
            OnFullscreenLoadFailed(interstitial_, kInterstitial, {kRequestTimeout, message});
            break;
        case Retry::Rewarded:
            OnFullscreenLoadFailed(rewarded_, kRewarded, {kRequestTimeout, message});
            break;
        case Retry::Banner:
            // The check stands here because OnBannerLoadFailed makes none of its own, while the
            // other two handlers ignore a timeout nobody waits for.
            if (bannerLoading_) OnBannerLoadFailed({kRequestTimeout, message});
            break;
    }
}

// Update is the only caller, so impressions stay queued for as long as the object gets no updates.
void AdvoraAdsService::RaiseQueuedImpressions() {
    // What arrives while these are raised waits for the next frame. Each impression is handled on its
    // own: one whose handling fails costs no other its report.
    pendingImpressions_.Drain([this](const ImpressionData& impression) {
        try {
            ImpressionDataReady.Raise(impression);
        } catch (const std::exception& error) {
            platform::Log::Error("Advora impression could not be handled: {}", error.what());
        }
    });
}

}  // namespace game
