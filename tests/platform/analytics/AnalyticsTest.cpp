/*
 * Checks that ad events survive a round trip through a log file with one JSON object per line, and
 * that remote values are read from a JSON file. The settings hold two paths, the event log and the
 * remote file, and a test leaves empty the one it does not use. Start has to come before
 * RecordAdEvent, or the event is dropped, and remote values become visible only in the frame after
 * Start. Each test works in its own temporary folder.
 */
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::testing {
namespace {

class AnalyticsTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side apart, and the test name does the
    // same for tests within one process. Anything left under that name by an earlier run is
    // removed first, so a test starts with an empty folder.
    AnalyticsTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("analytics-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~AnalyticsTest() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Path(const char* name) const { return folder_ / name; }
    void Write(const char* name, const std::string& content) const {
        // The temporary stream closes at the end of this statement, so the content is in the file
        // when Write returns. Binary mode keeps line ends as given.
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Action and merge keep their defaults, which appear in the log as "show" and false. The
    // custom fields are written in the order given here.
    static AnalyticsAdEvent Sample(std::string placement) {
        AnalyticsAdEvent event;
        event.type = AnalyticsAdType::RewardedVideo;
        event.sdkName = "Sandbox";
        event.placement = std::move(placement);
        event.customFields = {{"revenue", 0.25}, {"currency", std::string("USD")}};
        return event;
    }

    std::filesystem::path folder_;
    LogCapture log;
    Engine engine{Engine::Options{}};
};

TEST_F(AnalyticsTest, EachAdEventIsOneFlushedLineThatReadsBackInOrder) {
    Analytics& analytics = InstallAnalytics({Path("events.jsonl"), {}});
    analytics.Start();
    analytics.RecordAdEvent(Sample("Game_Over"));
    // The file is read while the analytics object is still alive, so the line must have been
    // flushed by RecordAdEvent and not by a destructor.
    EXPECT_EQ(Read("events.jsonl"),
              R"({"action":"show","type":"rewarded_video","sdk":"Sandbox","placement":"Game_Over",)"
              R"("fields":{"revenue":0.25,"currency":"USD"},"merge":false})"
              "\n");
    analytics.RecordAdEvent(Sample("Main_Menu"));
    EXPECT_EQ(Analytics::ReadEventLog(Path("events.jsonl")),
              (std::vector<AnalyticsAdEvent>{Sample("Game_Over"), Sample("Main_Menu")}));
    EXPECT_EQ(analytics.recordedEvents().size(), 2u);
}

TEST_F(AnalyticsTest, ATornLastLineIsSkippedAndTheNextRunStartsAFreshLine) {
    // The second line stops in the middle of a word and has no line end, as after a crash during a
    // write.
    Write("events.jsonl",
          R"({"action":"show","type":"banner","sdk":"a","placement":"p","fields":{},"merge":false})"
          "\n"
          R"({"action":"show","type":"ban)");
    EXPECT_EQ(Analytics::ReadEventLog(Path("events.jsonl")).size(), 1u);
    // An unfinished tail is skipped without a warning as long as nothing follows it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    Analytics& analytics = InstallAnalytics({Path("events.jsonl"), {}});
    analytics.Start();
    analytics.RecordAdEvent(Sample("after"));
    const std::vector<AnalyticsAdEvent> events = Analytics::ReadEventLog(Path("events.jsonl"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], Sample("after"));
    // Now that the torn text is closed by a line end it counts as a full line, so reading it
    // warns.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "line 2 is not an ad event"));
}

TEST_F(AnalyticsTest, EventsBeforeStartAreDroppedWithAWarning) {
    Analytics& analytics = InstallAnalytics({Path("events.jsonl"), {}});
    analytics.RecordAdEvent(Sample("early"));
    EXPECT_TRUE(analytics.recordedEvents().empty());
    // Installing alone does not create the log file.
    EXPECT_FALSE(std::filesystem::exists(Path("events.jsonl")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not started"));
}

TEST_F(AnalyticsTest, RemoteValuesAreReadyInTheFrameAfterStartWithOneUpdateNotification) {
    Write("remote.json", R"({"AdPlacements": "1,0,1", "Number": 3})");
    Analytics& analytics = InstallAnalytics({{}, Path("remote.json")});
    int updates = 0;
    analytics.remoteConfigUpdated.Subscribe([&] { ++updates; });
    analytics.Start();
    EXPECT_FALSE(analytics.IsRemoteConfigReady());
    // Until the frame has run, even a key that is in the file gives the default.
    EXPECT_EQ(analytics.GetRemoteString("AdPlacements", "default"), "default");
    engine.Step(0.01);
    EXPECT_TRUE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(analytics.GetRemoteString("AdPlacements", "default"), "1,0,1");
    // The value is the JSON number 3, and a value that is not a string is treated like a missing
    // key.
    EXPECT_EQ(analytics.GetRemoteString("Number", "default"), "default");
    EXPECT_EQ(analytics.GetRemoteString("Missing", "d"), "d");
    // A second Start neither repeats the notification nor fails.
    analytics.Start();
    engine.Step(0.01);
    EXPECT_EQ(updates, 1);
}

TEST_F(AnalyticsTest, AMissingOrBrokenRemoteFileServesTheDefaults) {
    Write("broken.json", "[1, 2");
    for (const char* file : {"absent.json", "broken.json"}) {
        // Built directly on the engine's main thread instead of being installed, so that each file
        // gets its own object within one engine.
        Analytics analytics({{}, Path(file)}, engine.MainThread());
        analytics.Start();
        engine.Step(0.01);
        // Ready means that the attempt to load is over, not that values were found. Code waiting
        // for readiness would otherwise hang without a file.
        EXPECT_TRUE(analytics.IsRemoteConfigReady()) << file;
        EXPECT_EQ(analytics.GetRemoteString("AdPlacements", "1,1"), "1,1") << file;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a JSON object"));
}

TEST_F(AnalyticsTest, WithoutAnInstalledSdkAnInMemoryOneServes) {
    Analytics& analytics = AnalyticsSdk();
    analytics.Start();
    analytics.RecordAdEvent(Sample("x"));
    EXPECT_EQ(analytics.recordedEvents().size(), 1u);
    EXPECT_EQ(&AnalyticsSdk(), &analytics);
    // A default-made iterator marks the end, so the distance is the number of entries in the
    // folder: nothing was written there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 0);
}

}  // namespace
}  // namespace platform::testing
