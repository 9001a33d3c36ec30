#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/MainThreadQueue.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class AnalyticsAdAction { Show };
enum class AnalyticsAdType { RewardedVideo, Banner, Interstitial };

using AnalyticsValue = std::variant<double, std::string>;

struct AnalyticsAdEvent {
    AnalyticsAdAction action = AnalyticsAdAction::Show;
    AnalyticsAdType type = AnalyticsAdType::Interstitial;
    std::string sdkName;
    std::string placement;
    std::vector<std::pair<std::string, AnalyticsValue>> customFields;  // in the order given
    bool mergeFields = false;

    bool operator==(const AnalyticsAdEvent&) const = default;
};

// The analytics SDK: one per engine, reached through AnalyticsSdk(). Main thread only.
//
// Ad events are appended to a JSON-lines file (one object per line, flushed at once; text that is not
// valid UTF-8 is written with U+FFFD in place of its bad bytes), so a crash loses at most the line being
// written; ReadEventLog skips a torn last line. Without a file, or with something other than a regular
// file in its place (a FIFO, a device, a directory: refused with a warning), the events are only kept in
// memory. The remote configuration is read from a local JSON file of string values when the SDK starts;
// it is ready, and the update notification raised, in the next frame. A missing file serves no values,
// so every getter gives its default.
class Analytics : public EngineSystem {
  public:
    struct Options {
        std::filesystem::path eventLog;      // empty: events in memory only
        std::filesystem::path remoteConfig;  // empty or missing: no remote values
    };

    Analytics(Options options, std::shared_ptr<MainThreadQueue> mainThread);

    // Once; later calls do nothing.
    void Start();
    bool IsStarted() const { return started_; }

    // Dropped with a warning before Start.
    void RecordAdEvent(const AnalyticsAdEvent& event);
    // The events recorded in this run.
    const std::vector<AnalyticsAdEvent>& recordedEvents() const { return recorded_; }
    // The events of a log file; unreadable lines are skipped (a torn last line silently).
    static std::vector<AnalyticsAdEvent> ReadEventLog(const std::filesystem::path& file);

    bool IsRemoteConfigReady() const { return remoteReady_; }
    std::string GetRemoteString(std::string_view key, std::string_view fallback) const;
    Event<> remoteConfigUpdated;

  private:
    void OpenEventLog();
    void RefuseEventLog(unsigned mode) const;
    std::map<std::string, std::string, std::less<>> ReadRemoteConfig() const;

    Options options_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    bool started_ = false;
    std::ofstream log_;
    std::vector<AnalyticsAdEvent> recorded_;
    bool remoteReady_ = false;
    std::map<std::string, std::string, std::less<>> remote_;
};

// The current engine's analytics SDK; an in-memory one without remote values when none was installed.
Analytics& AnalyticsSdk();
// Installs the engine's analytics SDK; only one per engine (throws std::logic_error for a second).
Analytics& InstallAnalytics(Analytics::Options options);

std::string_view ToString(AnalyticsAdType type);

}  // namespace platform
