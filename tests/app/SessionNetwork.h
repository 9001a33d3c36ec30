#pragma once

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace app::session_testing {

// How the ad network answers the game's requests.
enum class NetworkBehaviour {
    Fills,                     // a load fills at once; a show displays at once and closes 3 s later
    Fails,                     // every load fails at once
    NeverAnswers,              // the initialisation and every load stay unanswered
    NeverDisplays,             // a show is accepted and never reported
    NeverCloses,               // a show displays and never closes
    ClosesLate,                // a show displays and closes only after the game's watchdogs gave up (125 s)
    ReportsTwice,              // as Fills, every report twice
    ReportsFromAnotherThread,  // as Fills, every report from a thread of the network's own
    InvalidText,               // as Fills, with an impression whose texts are not UTF-8 before each one
};

// One full-screen show the game asked of the network, as the network saw it (real time since start-up).
struct NetworkShow {
    platform::AdFormat format;
    std::string placement;
    double requestedAt = 0.0;
    double displayedAt = -1.0;  // -1: never displayed
    double endedAt = -1.0;      // its close or failure reported, or its object let go by the game
};

// A network over the scripted SDK that answers every request of a whole session as one behaviour does
// (the behaviour may change between requests), and keeps each full-screen show's story. It reports
// impressions as a network does: one per display, with the placement of the show.
class SessionNetwork final : public platform::EngineSystem {
  public:
    SessionNetwork(platform::ScriptedAdNetwork& network, NetworkBehaviour behaviour)
        : network_(network), behaviour_(behaviour) {}

    // Requests made from now on are answered so.
    void Behave(NetworkBehaviour behaviour) { behaviour_ = behaviour; }

    const std::vector<NetworkShow>& shows() const { return shows_; }
    // The paid impressions reported so far of the ad service's ads (the medium rectangle is shown outside
    // the service, which alone reports impressions to analytics).
    int impressions() const { return impressions_; }
    // Whether a full-screen ad is on the screen now.
    bool FullscreenOnScreen() const {
        for (const NetworkShow& show : shows_)
            if (show.displayedAt >= 0.0 && show.endedAt < 0.0) return true;
        return false;
    }

    // Its delays count real time, which runs on while an ad covers the game.
    void OnLateFrame(double, double) override {
        clock_ = platform::Engine::Current().Clock().realtimeSinceStartup;
        AnswerInitializations();
        for (const auto& ad : network_.interstitials()) Follow(ad);
        for (const auto& ad : network_.rewardeds()) Follow(ad);
        for (const auto& ad : network_.banners()) Follow(ad);
        RunDue();
    }

  private:
    struct Followed {
        std::shared_ptr<platform::AdObject> ad;
        std::size_t loads = 0;
        std::size_t shows = 0;
        std::vector<std::size_t> open;  // indices in shows_ of its shows not yet ended
    };
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };

    // Now, twice, or from another thread, as the behaviour says.
    void Report(NetworkBehaviour behaviour, const std::function<void()>& report) {
        if (behaviour == NetworkBehaviour::ReportsFromAnotherThread) {
            std::thread(report).join();
            return;
        }
        report();
        if (behaviour == NetworkBehaviour::ReportsTwice) report();
    }

    void After(double seconds, std::function<void()> action) {
        pending_.push_back({clock_ + seconds, order_++, std::move(action)});
    }

    void RunDue() {
        std::vector<Pending> due;
        std::erase_if(pending_, [&](Pending& entry) {
            if (entry.due > clock_ + 1e-9) return false;
            due.push_back(std::move(entry));
            return true;
        });
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (Pending& entry : due) entry.action();
    }

    void AnswerInitializations() {
        for (; initializations_ < network_.initializations().size(); ++initializations_) {
            const NetworkBehaviour behaviour = behaviour_;
            if (behaviour == NetworkBehaviour::NeverAnswers) continue;
            After(0.5, [this, behaviour] {
                Report(behaviour, [this] { network_.ReportInitialized({"scripted"}); });
            });
        }
    }

    Followed& Find(const std::shared_ptr<platform::AdObject>& ad) {
        for (Followed& followed : followed_)
            if (followed.ad == ad) return followed;
        return followed_.emplace_back(Followed{ad, 0, 0, {}});
    }

    void Follow(const std::shared_ptr<platform::AdObject>& ad) {
        Followed& followed = Find(ad);
        const platform::ScriptedAdNetwork::Calls& calls = network_.CallsOf(*ad);
        for (; followed.loads < static_cast<std::size_t>(calls.loads); ++followed.loads) AnswerLoad(ad);
        if (ad->format() != platform::AdFormat::Banner) {
            for (; followed.shows < calls.shows.size(); ++followed.shows)
                AnswerShow(followed, calls.shows[followed.shows]);
        }
        // An object the game let go ends its shows.
        if (ad->IsDestroyed()) {
            for (const std::size_t index : followed.open) End(index);
            followed.open.clear();
        }
    }

    void End(std::size_t index) {
        if (shows_[index].endedAt < 0.0) shows_[index].endedAt = clock_;
    }

    void AnswerLoad(const std::shared_ptr<platform::AdObject>& ad) {
        const NetworkBehaviour behaviour = behaviour_;
        if (behaviour == NetworkBehaviour::NeverAnswers) return;
        // At once: the next interstitial is ready when the player comes back to the main menu straight
        // after one closed, so that its return interstitial shows.
        After(0.0, [this, behaviour, weak = std::weak_ptr(ad)] {
            const std::shared_ptr<platform::AdObject> target = weak.lock();
            if (!target || target->IsDestroyed()) return;
            if (behaviour == NetworkBehaviour::Fails) {
                Report(behaviour, [&] { target->ReportLoadFailed({204, "No fill"}); });
                return;
            }
            Report(behaviour, [&] { target->ReportLoaded(target->Info()); });
            // A banner shows itself once loaded.
            if (target->format() == platform::AdFormat::Banner) Impression(behaviour, *target, {});
        });
    }

    void AnswerShow(Followed& followed, const std::string& placement) {
        const NetworkBehaviour behaviour = behaviour_;
        const std::size_t index = shows_.size();
        shows_.push_back({followed.ad->format(), placement, clock_});
        followed.open.push_back(index);
        if (behaviour == NetworkBehaviour::NeverDisplays) return;
        auto* ad = static_cast<platform::FullscreenAd*>(followed.ad.get());
        const platform::AdInfo info = ad->Info(placement);
        shows_[index].displayedAt = clock_;
        Report(behaviour, [&] { ad->ReportDisplayed(info); });
        Impression(behaviour, *ad, placement);
        if (behaviour == NetworkBehaviour::NeverCloses) return;
        const double showSeconds = behaviour == NetworkBehaviour::ClosesLate ? 125.0 : 3.0;
        After(showSeconds, [this, behaviour, index, info, weak = std::weak_ptr(followed.ad)] {
            const std::shared_ptr<platform::AdObject> shown = weak.lock();
            if (!shown) return;
            auto& fullscreen = static_cast<platform::FullscreenAd&>(*shown);
            if (auto* rewarded = dynamic_cast<platform::RewardedAd*>(shown.get()))
                Report(behaviour, [&] { rewarded->ReportRewarded(info, {"coins", 1}); });
            Report(behaviour, [&] { fullscreen.ReportClosed(info); });
            End(index);
        });
    }

    // One paid impression per display; with invalid text, one whose texts are not UTF-8 and a sound one
    // after it in the same frame.
    void Impression(NetworkBehaviour behaviour, platform::AdObject& ad, const std::string& placement) {
        const bool counted = ad.Info().format != "MREC";
        platform::ImpressionData impression;
        impression.revenue = 0.01;
        impression.adNetwork = "Scripted";
        if (!placement.empty()) impression.placement = placement;
        impression.adFormat = ad.Info().format;
        impression.precision = "estimated";
        impression.adUnitId = ad.adUnitId();
        impression.adUnitName = "Scripted unit";
        if (behaviour == NetworkBehaviour::InvalidText) {
            // A lone continuation byte, a cut-off sequence, an overlong form.
            const std::string broken = "\x80net\xC3(\xC0\xAF";
            platform::ImpressionData garbled = impression;
            garbled.adNetwork = broken;
            garbled.precision = broken;
            garbled.adUnitName = "unit " + broken;
            Report(behaviour, [&] { ad.ReportImpression(garbled); });
            if (counted) ++impressions_;
        }
        Report(behaviour, [&] { ad.ReportImpression(impression); });
        if (counted) impressions_ += behaviour == NetworkBehaviour::ReportsTwice ? 2 : 1;
    }

    platform::ScriptedAdNetwork& network_;
    NetworkBehaviour behaviour_;
    double clock_ = 0.0;
    std::uint64_t order_ = 0;
    std::size_t initializations_ = 0;
    std::vector<Followed> followed_;
    std::vector<Pending> pending_;
    std::vector<NetworkShow> shows_;
    int impressions_ = 0;
};

}  // namespace app::session_testing
