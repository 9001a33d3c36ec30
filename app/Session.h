#pragma once

#include "app/SessionRecord.h"
#include "app/StageBudget.h"
#include "platform/ads/AdRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class HeadlessFrontEnd;
class SandboxAdNetwork;
}  // namespace platform

namespace game {
class AdvoraAdsService;
}

namespace app {

// The session the runner plays: one engine and its headless front end, stepped a frame at a time, and
// the one record every stage writes. It watches the ads as they come and go: each interstitial and
// rewarded video with its real time on the screen, and the black cover over the game while it is away.
class Session {
  public:
    Session(platform::Engine& engine, platform::HeadlessFrontEnd& frontEnd, SessionRecord& record);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame: input, the engine's step, the picture; then a look at the ads.
    void Step();
    // Looks at the game before each frame and steps until `over` says the stage is over, the budget is
    // spent or the game quits; returns whether the stage is over.
    bool StepUntil(const StageBudget& budget, const std::function<bool()>& over);

    // Notes a stage of the session at the present game time.
    void Note(std::string stage);

    SessionRecord& record() { return record_; }
    platform::Engine& engine() { return engine_; }
    platform::HeadlessFrontEnd& frontEnd() { return frontEnd_; }
    // Whether an interstitial or a rewarded video has the screen (from its display to its close, its
    // display failure or the game giving up on it).
    bool AdOnScreen() const;
    // How many rewarded videos closed or failed so far, shown or not.
    int RewardedVideosEnded() const { return watched_[kRewarded].ends; }

  private:
    using AdEvent = platform::Event<const platform::AdInfo&>;
    using FailureEvent = platform::Event<const platform::AdInfo&, const platform::AdError&>;
    // One full-screen format: the service's display, close and display-failure events, and the list of
    // the record its ads go to.
    struct Watched {
        AdEvent game::AdvoraAdsService::*displayed;
        AdEvent game::AdvoraAdsService::*closed;
        FailureEvent game::AdvoraAdsService::*failed;
        std::vector<ShownAd> SessionRecord::*shown;
        const char* kind;
        std::array<platform::SubscriptionId, 3> subscriptions{};
        int ends = 0;  // closes and display failures
    };
    static constexpr std::size_t kInterstitial = 0;
    static constexpr std::size_t kRewarded = 1;

    void WatchAds();
    void Subscribe(game::AdvoraAdsService& ads, Watched& watched);
    void Unsubscribe();
    void Ended(Watched& watched, const platform::AdInfo& info);

    platform::Engine& engine_;
    platform::HeadlessFrontEnd& frontEnd_;
    SessionRecord& record_;
    double delta_;
    platform::SandboxAdNetwork* sandbox_;  // null on another network
    platform::Ref<game::AdvoraAdsService> ads_;
    std::array<Watched, 2> watched_;
};

}  // namespace app
