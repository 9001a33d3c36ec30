/*
 * Drives the engine frame by frame and keeps the record of the ads seen on the way. Step runs one
 * frame and ends by calling WatchAds, which follows the current ads service and closes the entries
 * of ads that vanished. The service's events reach the record through handlers made in Subscribe,
 * which open an entry on display and end it through Ended. An entry with a negative endedAt is
 * still open, and both Ended and WatchAds rely on that mark.
 */
#include "app/Session.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "ads/QX_INIT.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/frontend/HeadlessFrontEnd.h"

#include <fmt/format.h>

namespace app {

using game::AdvoraAdsService;

// The rows of watched_ must keep the order of kInterstitial and kRewarded, since
// RewardedVideosEnded picks its row by index. No event is subscribed to here; the first Step does
// that.
Session::Session(platform::Engine& engine, platform::HeadlessFrontEnd& frontEnd, SessionRecord& record)
    : engine_(engine),
      frontEnd_(frontEnd),
      record_(record),
      delta_(frontEnd.frameDelta()),
      sandbox_(engine.GetSystem<platform::SandboxAdNetwork>()),
      watched_{
          {{&AdvoraAdsService::InterstitialDisplayed, &AdvoraAdsService::InterstitialClosed,
            &AdvoraAdsService::InterstitialDisplayFailed, &SessionRecord::interstitials, "interstitial"},
           {&AdvoraAdsService::RewardedDisplayed, &AdvoraAdsService::RewardedClosed,
            &AdvoraAdsService::RewardedDisplayFailed, &SessionRecord::rewardedVideos, "rewarded video"}}} {}

// The handlers hold `this` and pointers into watched_, so they must be gone before the session is.
Session::~Session() {
    Unsubscribe();
}

void Session::Step() {
    frontEnd_.ProcessInput();
    engine_.Step(delta_);
    // Present returns the length of the next frame, so each engine step uses the value from the
    // frame before.
    delta_ = frontEnd_.Present();
    // The sandbox network reports impressions from a thread of its own. A simulated session runs far
    // faster than real time, so its thread hands over each frame's impressions before the next frame:
    // what the session pays then does not hang on how soon that thread is scheduled.
    if (sandbox_ != nullptr) sandbox_->FlushImpressions();
    WatchAds();
}

// The budget becomes a frame count once, at the start. `over` is asked before the quit check, so a
// stage that finished on the quitting frame still counts as over.
bool Session::StepUntil(const StageBudget& budget, const std::function<bool()>& over) {
    for (long long frame = budget.FramesAt(frontEnd_.frameDelta()); frame > 0; --frame) {
        if (over()) return true;
        if (engine_.QuitRequested()) return false;
        Step();
    }
    // Looks once more after the last frame; with a budget of 0 frames this is the only look.
    return over();
}

void Session::Note(std::string stage) {
    record_.stages.push_back({std::move(stage), engine_.Clock().gameTime});
}

bool Session::AdOnScreen() const {
    return engine_.Covered();
}

void Session::WatchAds() {
    AdvoraAdsService* ads = AdvoraAdsService::Instance();
    // The service can change between frames, so the handlers move to the new one, or are dropped
    // when there is none.
    if (ads != ads_.Get()) {
        Unsubscribe();
        ads_ = ads;
        if (ads != nullptr)
            for (Watched& watched : watched_) Subscribe(*ads, watched);
    }
    if (const game::AppOpenReturnAdsManager* returnAds = game::AppOpenReturnAdsManager::Instance())
        record_.coverShown |= returnAds->BlackoutShown();
    // An ad that left the screen without its close was given up.
    if (AdOnScreen()) return;
    for (const Watched& watched : watched_) {
        for (ShownAd& shown : record_.*watched.shown) {
            // Skips ads already ended, so each is noted once. Giving up does not raise `ends`,
            // which counts only closes and failures.
            if (shown.endedAt >= 0.0) continue;
            shown.endedAt = engine_.Clock().realtimeSinceStartup;
            shown.givenUp = true;
            Note(fmt::format("{} '{}' given up", watched.kind, shown.placement));
        }
    }
}

void Session::Subscribe(AdvoraAdsService& ads, Watched& watched) {
    // The handlers keep this pointer; it stays valid because watched_ is a fixed array in a
    // session that cannot be copied.
    Watched* format = &watched;
    watched.subscriptions = {
        (ads.*watched.displayed).Subscribe([this, format](const platform::AdInfo& info) {
            (record_.*format->shown).push_back({info.placement, engine_.Clock().realtimeSinceStartup, -1.0});
            Note(fmt::format("{} '{}' displayed", format->kind, info.placement));
        }),
        (ads.*watched.closed).Subscribe([this, format](const platform::AdInfo& info) {
            Ended(*format, info);
        }),
        (ads.*watched.failed)
            .Subscribe([this, format](const platform::AdInfo& info, const platform::AdError&) {
                Ended(*format, info);
            }),
    };
}

// Ids are matched by position: displayed, closed, failed, as Subscribe stores them. Clearing ads_
// makes a second call harmless.
void Session::Unsubscribe() {
    AdvoraAdsService* ads = ads_.Get();
    for (Watched& watched : watched_) {
        if (ads != nullptr) {
            (ads->*watched.displayed).Unsubscribe(watched.subscriptions[0]);
            (ads->*watched.closed).Unsubscribe(watched.subscriptions[1]);
            (ads->*watched.failed).Unsubscribe(watched.subscriptions[2]);
        }
        watched.subscriptions = {};
    }
    ads_ = nullptr;
}

void Session::Ended(Watched& watched, const platform::AdInfo& info) {
    // Counted before the search, so a failure of a video that was never displayed counts too.
    ++watched.ends;
    for (ShownAd& shown : record_.*watched.shown) {
        // An event without a placement ends every open ad of this format.
        if (shown.endedAt < 0.0 && (info.placement.empty() || info.placement == shown.placement)) {
            shown.endedAt = engine_.Clock().realtimeSinceStartup;
            Note(fmt::format("{} '{}' closed", watched.kind, shown.placement));
        }
    }
}

}  // namespace app
