#pragma once

#include "platform/ads/AdMediation.h"
#include "platform/ads/AdSettings.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The ad network the game runs on: it knows the application key and ad units of the configuration
// asset and answers after the configured delays of real time (the engine's real-time clock, so a
// simulated run behaves as a live one, and an answer due while the game was in the background comes as
// it returns). A load fills, fails or stays unanswered as configured; a full-screen ad displays at once
// and closes after showSeconds (a rewarded one rewards first), and while it is up the game is paused
// behind it, as on a phone (see FullscreenAd); a banner displays when loaded (unless hidden as its load
// is reported) and on Show. Each display pays an impression, reported from the network's own thread.
class SandboxAdNetwork final : public AdMediation {
  public:
    SandboxAdNetwork(AdSettings settings, std::shared_ptr<MainThreadQueue> mainThread);
    ~SandboxAdNetwork() override;

    // May be changed at any time; requests made afterwards follow it.
    AdSettings::Sandbox& behaviour() { return settings_.sandbox; }

    // Banners loaded, shown and not destroyed: what the screen would show.
    int BannersOnScreen() const;

    // Waits until every impression handed to the network's own thread has been reported; the game takes
    // them in its next frame.
    void FlushImpressions() { courier_.Flush(); }

    // The sandbox caps nothing.
    bool IsPlacementCapped(AdFormat format, std::string_view placement) const override;

    void OnLateFrame(double deltaTime, double unscaledDeltaTime) override;

  protected:
    void OnInitialize(const std::string& appKey) override;
    void OnLoad(AdObject& ad) override;
    void OnShow(AdObject& ad, const std::string& placement) override;

  private:
    static double Now();  // the engine's real-time clock
    void After(double seconds, std::function<void()> action);
    void Display(const std::shared_ptr<AdObject>& ad, const std::string& placement);
    bool KnowsUnit(const std::string& adUnitId) const;

    // Hands impressions to a thread of the network's own.
    class Courier {
      public:
        Courier();
        ~Courier();
        Courier(const Courier&) = delete;
        Courier& operator=(const Courier&) = delete;
        void Send(std::shared_ptr<AdObject> ad, ImpressionData impression);
        void Flush();

      private:
        void Run();
        std::mutex mutex_;
        std::condition_variable wake_;
        std::condition_variable idle_;
        std::deque<std::pair<std::shared_ptr<AdObject>, ImpressionData>> parcels_;
        bool delivering_ = false;
        bool stopping_ = false;
        std::thread thread_;
    };

    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };

    AdSettings settings_;
    bool initialized_ = false;
    std::uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<BannerAd>> displayedBanners_;
    Courier courier_;
};

}  // namespace platform
