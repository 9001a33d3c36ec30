#pragma once

#include "platform/ads/AdRecords.h"
#include "platform/core/ConcurrentEvent.h"
#include "platform/engine/Event.h"
#include "platform/engine/MainThreadQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class AdMediation;
class Engine;

// One ad object of the mediation SDK, created for an ad unit by AdMediation.
//
// Threads: operations are for the main thread. A network may report from any thread; every
// notification but the impression then reaches the main thread through the engine's main-thread
// queue, in the next frame and in reporting order. Impressions are raised on the reporting thread.
// Once the object is destroyed, nothing more is delivered, including reports already on their way; the
// game destroys each object it created before it lets go of it.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    AdObject(AdMediation& network, AdFormat format, std::string adUnitId);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // An AdInfo describing this object, as the network reports it.
    AdInfo Info(std::string placement = {}) const;

    void Load();
    // Loaded and not yet shown.
    bool IsReady() const { return ready_ && !IsDestroyed(); }
    // Lets the SDK release the object; it delivers nothing afterwards.
    void Destroy();
    bool IsDestroyed() const { return destroyed_.load(); }

    Event<const AdInfo&> loaded;
    Event<const AdError&> loadFailed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&, const AdError&> displayFailed;
    Event<const AdInfo&> clicked;
    ConcurrentEvent<const ImpressionData&> impressionDataReady;

    // The network's reports, from any thread.
    void ReportLoaded(const AdInfo& info);
    void ReportLoadFailed(const AdError& error);
    void ReportDisplayed(const AdInfo& info);
    void ReportDisplayFailed(const AdInfo& info, const AdError& error);
    void ReportClicked(const AdInfo& info);
    void ReportImpression(const ImpressionData& impression);

  protected:
    // Runs `raise` on the main thread (now, or in the next frame from another thread) unless the object
    // is destroyed by then.
    void Deliver(std::function<void(AdObject&)> raise);
    // What the SDK does itself with a report: as it reaches the main thread, before the game hears of
    // it (a load); at once, on the reporting thread (a display or its failure); and as the object is
    // destroyed.
    virtual void OnLoadedReported() {}
    virtual void OnDisplayReport() {}
    virtual void OnDisplayFailedReport() {}
    virtual void OnDestroyed() {}
    AdMediation* network() const { return network_; }
    void SetReady(bool ready) { ready_ = ready; }

  private:
    friend class AdMediation;

    AdMediation* network_;  // null once the network is gone
    std::shared_ptr<MainThreadQueue> mainThread_;
    AdFormat format_;
    std::string adUnitId_;
    bool ready_ = false;
    std::atomic<bool> destroyed_{false};
};

// Interstitial and rewarded ads: shown full screen for a placement, then closed. As on a phone, the ad
// takes the screen from the game while it is up (Engine::Cover: the game is paused): from the display
// of a show it was asked for until the show's close or display failure, or the object's destruction,
// each counted when the network reports it, whichever thread it reports from. A display reported when
// no show is in progress, or a second one, changes nothing.
class FullscreenAd : public AdObject {
  public:
    // Shows a ready ad for the placement (an empty name is passed on); the network answers with
    // displayed and closed, or with display failed.
    void Show(const std::string& placement);
    // Up on the screen, in front of the game.
    bool OnScreen() const { return screen_.load() == Screen::OnScreen; }

    Event<const AdInfo&> closed;
    void ReportClosed(const AdInfo& info);

  protected:
    FullscreenAd(AdMediation& network, AdFormat format, std::string adUnitId);
    void OnDisplayReport() override;
    void OnDisplayFailedReport() override { EndShow(); }
    void OnDestroyed() override { EndShow(); }

  private:
    // Where the ad is; the reporting thread and the main thread both move it on.
    enum class Screen { Idle, Showing, OnScreen };

    void EndShow();

    Engine& engine_;
    std::atomic<Screen> screen_{Screen::Idle};
};

class InterstitialAd final : public FullscreenAd {
  public:
    InterstitialAd(AdMediation& network, std::string adUnitId)
        : FullscreenAd(network, AdFormat::Interstitial, std::move(adUnitId)) {}
};

class RewardedAd final : public FullscreenAd {
  public:
    RewardedAd(AdMediation& network, std::string adUnitId)
        : FullscreenAd(network, AdFormat::Rewarded, std::move(adUnitId)) {}

    Event<const AdInfo&, const AdReward&> rewarded;
    void ReportRewarded(const AdInfo& info, const AdReward& reward);
};

class BannerAd final : public AdObject {
  public:
    BannerAd(AdMediation& network, std::string adUnitId, BannerConfiguration configuration)
        : AdObject(network, AdFormat::Banner, std::move(adUnitId)), configuration_(configuration) {}

    const BannerConfiguration& configuration() const { return configuration_; }
    // Hidden banners stay loaded; Show puts a loaded banner back on screen, and so does each load of a
    // banner that displays on load.
    void Show();
    void Hide();
    bool IsHidden() const { return hidden_; }

  protected:
    void OnLoadedReported() override;

  private:
    BannerConfiguration configuration_;
    bool hidden_ = false;
};

}  // namespace platform
