/*
 * Simulates an ad network in process: initialise and load requests become closures with a due time
 * in pending_, and OnLateFrame runs those whose time has come. Show requests are judged at once;
 * only a full-screen ad's closing is delayed. Both a loaded banner and a show go through Display,
 * which reports the display and hands its impression to the Courier's thread. pending_ and
 * displayedBanners_ have no lock and must stay on one thread; the Courier's queue is guarded by
 * its mutex.
 */
#include "platform/ads/SandboxAdNetwork.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kUnknownAppKey = 101;
constexpr int kNotInitialized = 102;
constexpr int kUnknownAdUnit = 103;
constexpr int kNotReady = 104;
// Answers a configured initialisation failure as well as a configured load failure.
constexpr int kNoFill = 204;
constexpr int kDisplayError = 301;

// What the sandbox pays per impression, in US dollars.
double RevenueOf(const AdInfo& info) {
    if (info.format == "INTER") return 0.012;
    if (info.format == "REWARDED") return 0.018;
    if (info.format == "MREC") return 0.0015;
    return 0.0006;
}

}  // namespace

// The thread starts inside the constructor, so thread_ must stay the last member: Run uses the
// mutex, the conditions and the queue at once.
SandboxAdNetwork::Courier::Courier() : thread_([this] { Run(); }) {}

SandboxAdNetwork::Courier::~Courier() {
    {
        // Set under the mutex, so Run cannot test the flag, miss the notification and sleep on
        // while the join waits.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SandboxAdNetwork::Courier::Send(std::shared_ptr<AdObject> ad, ImpressionData impression) {
    {
        const std::lock_guard lock(mutex_);
        parcels_.emplace_back(std::move(ad), std::move(impression));
    }
    wake_.notify_one();
}

void SandboxAdNetwork::Courier::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run removes a parcel before reporting it, so delivering_
    // covers the report still under way.
    idle_.wait(lock, [this] { return parcels_.empty() && !delivering_; });
}

void SandboxAdNetwork::Courier::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !parcels_.empty(); });
        if (parcels_.empty()) return;  // stopping, and everything handed over is delivered
        auto [ad, impression] = std::move(parcels_.front());
        parcels_.pop_front();
        delivering_ = true;
        // Reporting unlocked keeps Send from waiting on a report. The ad is released before the
        // lock is retaken, so Flush returns only after this thread has let go of it.
        lock.unlock();
        ad->ReportImpression(impression);
        ad.reset();
        lock.lock();
        delivering_ = false;
        if (parcels_.empty()) idle_.notify_all();
    }
}

SandboxAdNetwork::SandboxAdNetwork(AdSettings settings, std::shared_ptr<MainThreadQueue> mainThread)
    : AdMediation(std::move(mainThread)), settings_(std::move(settings)) {}

// courier_ is the last member and so is destroyed first, delivering what is queued while the other
// members still exist.
SandboxAdNetwork::~SandboxAdNetwork() = default;

bool SandboxAdNetwork::IsPlacementCapped(AdFormat, std::string_view) const {
    return false;
}

double SandboxAdNetwork::Now() {
    return Engine::Current().Clock().realtimeSinceStartup;
}

void SandboxAdNetwork::After(double seconds, std::function<void()> action) {
    pending_.push_back({Now() + seconds, nextOrder_++, std::move(action)});
}

void SandboxAdNetwork::OnLateFrame(double, double) {
    const double now = Now();
    std::vector<Pending> due;
    for (auto entry = pending_.begin(); entry != pending_.end();) {
        if (entry->due <= now + 1e-9) {  // frames that sum to the delay reach it despite rounding
            due.push_back(std::move(*entry));
            entry = pending_.erase(entry);
        } else {
            ++entry;
        }
    }
    // Delays differ, so insertion order is not due order. Entries due at the same moment, say
    // orders 3 and 4, run in the order they were requested.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The actions run from due, not pending_, because they may call After and grow pending_. What
    // they add waits for a later frame, even with a delay of 0.
    for (Pending& entry : due) entry.action();
}

bool SandboxAdNetwork::KnowsUnit(const std::string& adUnitId) const {
    // An identifier left unset in the settings is empty, so without this test an ad without an
    // identifier would match it.
    return !adUnitId.empty() &&
           (adUnitId == settings_.interstitialAdUnitId || adUnitId == settings_.rewardedAdUnitId ||
            adUnitId == settings_.bannerAdUnitId || adUnitId == settings_.mrecAdUnitId);
}

void SandboxAdNetwork::OnInitialize(const std::string& appKey) {
    const SandboxAnswer answer = settings_.sandbox.init;
    if (answer == SandboxAnswer::Silent) return;
    // The answer is fixed at the request, and a wrong key outranks it: even a configured Fail
    // reports the unknown key.
    After(settings_.sandbox.initDelaySeconds, [this, appKey, answer] {
        if (settings_.appKey.empty() || appKey != settings_.appKey) {
            ReportInitializationFailed({kUnknownAppKey, "Unknown application key"});
        } else if (answer == SandboxAnswer::Fail) {
            ReportInitializationFailed({kNoFill, "Sandbox initialisation failure"});
        } else {
            initialized_ = true;
            ReportInitialized({"sandbox"});
        }
    });
}

void SandboxAdNetwork::OnLoad(AdObject& ad) {
    const SandboxAnswer answer = settings_.sandbox.load;
    if (answer == SandboxAnswer::Silent) return;
    // The weak pointer lets the game drop the ad while its load is pending. Initialisation is
    // checked when the answer falls due: with delays of 0.5 and 1.0 seconds, a load requested
    // together with the initialisation still succeeds.
    After(settings_.sandbox.loadDelaySeconds, [this, weak = ad.weak_from_this(), answer] {
        const std::shared_ptr<AdObject> target = weak.lock();
        if (!target || target->IsDestroyed()) return;
        if (!initialized_) {
            target->ReportLoadFailed({kNotInitialized, "The SDK is not initialised"});
        } else if (!KnowsUnit(target->adUnitId())) {
            target->ReportLoadFailed({kUnknownAdUnit, "Unknown ad unit '" + target->adUnitId() + "'"});
        } else if (answer == SandboxAnswer::Fail) {
            target->ReportLoadFailed({kNoFill, "No fill"});
        } else {
            target->ReportLoaded(target->Info());
            const auto* banner = dynamic_cast<const BannerAd*>(target.get());
            if (banner != nullptr && banner->configuration().displayOnLoad && !banner->IsHidden())
                Display(target, {});
        }
    });
}

void SandboxAdNetwork::OnShow(AdObject& ad, const std::string& placement) {
    const std::shared_ptr<AdObject> target = ad.shared_from_this();
    if (auto* banner = dynamic_cast<BannerAd*>(target.get())) {
        // A banner that is not ready is passed over without a failure report, unlike a full-screen
        // ad.
        if (banner->IsReady()) Display(target, placement);
        return;
    }
    auto* fullscreen = static_cast<FullscreenAd*>(target.get());
    const AdInfo info = target->Info(placement);
    if (!fullscreen->IsReady()) {
        fullscreen->ReportDisplayFailed(info, {kNotReady, "The ad is not ready"});
        return;
    }
    const SandboxAnswer answer = settings_.sandbox.show;
    if (answer == SandboxAnswer::Silent) return;
    if (answer == SandboxAnswer::Fail) {
        fullscreen->ReportDisplayFailed(info, {kDisplayError, "Sandbox display failure"});
        return;
    }
    Display(target, placement);
    // info is captured so that the reward and the closing carry the same placement as the display.
    // An ad released before then gets neither.
    After(settings_.sandbox.showSeconds, [weak = ad.weak_from_this(), info] {
        const std::shared_ptr<AdObject> shown = weak.lock();
        if (!shown) return;
        if (auto* rewarded = dynamic_cast<RewardedAd*>(shown.get()))
            rewarded->ReportRewarded(info, {"coins", 1});
        static_cast<FullscreenAd&>(*shown).ReportClosed(info);
    });
}

int SandboxAdNetwork::BannersOnScreen() const {
    int count = 0;
    for (const std::weak_ptr<BannerAd>& weak : displayedBanners_) {
        const std::shared_ptr<BannerAd> banner = weak.lock();
        if (banner && banner->IsReady() && !banner->IsHidden()) ++count;
    }
    return count;
}

void SandboxAdNetwork::Display(const std::shared_ptr<AdObject>& ad, const std::string& placement) {
    if (auto banner = std::dynamic_pointer_cast<BannerAd>(ad)) {
        // Removing the banner before adding it again keeps a repeatedly shown one from being
        // counted twice; expired entries go in the same pass.
        std::erase_if(displayedBanners_, [&](const std::weak_ptr<BannerAd>& weak) {
            return weak.expired() || weak.lock() == banner;
        });
        displayedBanners_.push_back(banner);
    }
    const AdInfo info = ad->Info(placement);
    ad->ReportDisplayed(info);
    ImpressionData impression;
    impression.revenue = RevenueOf(info);
    impression.adNetwork = "Sandbox";
    if (!placement.empty()) impression.placement = placement;  // banners report none
    impression.adFormat = info.format;
    impression.precision = "estimated";
    impression.adUnitId = info.adUnitId;
    impression.adUnitName = "Sandbox " + info.format;
    courier_.Send(ad, std::move(impression));
}

}  // namespace platform
