/*
 * Exercises analytics against real files in a temporary folder, along two paths. Ad events go from
 * RecordAdEvent into a list in memory and into a log file with one JSON object per line, which
 * ReadEventLog turns back into events. Remote values come from a JSON file: after Start, the next
 * engine step makes them ready, and until then lookups answer with the caller's default. Order
 * matters, since recording needs Start first and remote values need Start and then a step. The
 * fixture supplies the folder, the engine and the capture in which warnings and errors are
 * checked.
 */
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::testing {
namespace {

class AnalyticsTest : public ::testing::Test {
  protected:
    std::filesystem::path Path(const char* name) const { return folder_ / name; }
    // The temporary stream is destroyed at the end of the statement, so the content is in the file
    // when Write returns. An existing file is replaced.
    void Write(const char* name, const std::string& content) const {
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    // A missing file gives an empty string, so a comparison with expected text fails plainly
    // instead of throwing.
    std::string Read(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Action and merge are left at their defaults, which the log line shows as "show" and false.
    // The two custom fields cover a number and a string.
    static AnalyticsAdEvent Sample(std::string placement) {
        AnalyticsAdEvent event;
        event.type = AnalyticsAdType::RewardedVideo;
        event.sdkName = "Sandbox";
        event.placement = std::move(placement);
        event.customFields = {{"revenue", 0.25}, {"currency", std::string("USD")}};
        return event;
    }

    // Must stay ahead of folder_, which is initialised from it. Members are destroyed in reverse
    // order, so the folder outlasts the engine, and the capture, built before the engine, still
    // listens while the engine shuts down.
    test_support::TempFolder temp_;
    std::filesystem::path folder_ = temp_.path();
    LogCapture log;
    Engine engine{Engine::Options{}};
};

TEST_F(AnalyticsTest, EachAdEventIsOneFlushedLineThatReadsBackInOrder) {
    Analytics& analytics = InstallAnalytics({Path("events.jsonl"), {}});
    analytics.Start();
    analytics.RecordAdEvent(Sample("Game_Over"));
    // Read while analytics is still running: a line left in a stream buffer would be missing here.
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
    // One complete line, then the start of a second without its newline, as a run that ended in
    // mid-write would leave it.
    Write("events.jsonl",
          R"({"action":"show","type":"banner","sdk":"a","placement":"p","fields":{},"merge":false})"
          "\n"
          R"({"action":"show","type":"ban)");
    // The unterminated tail is passed over silently; the warning below comes once a newline has
    // closed it.
    EXPECT_EQ(Analytics::ReadEventLog(Path("events.jsonl")).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    Analytics& analytics = InstallAnalytics({Path("events.jsonl"), {}});
    analytics.Start();
    // Without a newline put in first, this event would be glued to the torn text and both would be
    // lost.
    analytics.RecordAdEvent(Sample("after"));
    const std::vector<AnalyticsAdEvent> events = Analytics::ReadEventLog(Path("events.jsonl"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], Sample("after"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "line 2 is not an ad event"));
}

// Something other than a regular file where the event log belongs; what `make` returns is kept up during
// the test.
struct NotAFile {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::function<std::shared_ptr<void>(const std::filesystem::path& log)> make;
    const char* kind;
};

class EventLogPlaceTest : public AnalyticsTest, public ::testing::WithParamInterface<NotAFile> {};

// Nothing waits at the start (a FIFO nobody has open would hold it for ever), and the events stay in
// memory.
TEST_P(EventLogPlaceTest, IsRefusedWithAWarningAndTheEventsStayInMemory) {
    const std::filesystem::path file = Path("events.jsonl");
    // Released when the test body ends, after the event has been recorded, so a check in its
    // deleter sees whatever was written.
    const std::shared_ptr<void> kept = GetParam().make(file);
    Analytics& analytics = InstallAnalytics({file, {}});
    analytics.Start();
    analytics.RecordAdEvent(Sample("Game_Over"));
    // Comparing the whole list also proves that recording adds no second warning to the one about
    // the place.
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        std::vector<std::string>{"Analytics: the event log '" + file.string() + "' is " + GetParam().kind +
                                 ", not a regular file; events are kept in memory only"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(analytics.recordedEvents(), std::vector<AnalyticsAdEvent>{Sample("Game_Over")});
}

std::shared_ptr<void> MakeFifo(const std::filesystem::path& file) {
    EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Places, EventLogPlaceTest,
    ::testing::Values(NotAFile{"Fifo", MakeFifo, "a FIFO"},
                      // Held open at both ends by another program, so that opening it would not even wait:
                      // still refused, and nothing is written into it.
                      NotAFile{"FifoHeldOpen",
                               [](const std::filesystem::path& file) -> std::shared_ptr<void> {
                                   MakeFifo(file);
                                   // With O_RDWR this one descriptor is both reader and writer, so
                                   // on Linux the open does not wait for a partner.
                                   const int other = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
                                   // A shared_ptr built from nullptr and a deleter still runs the
                                   // deleter, unlike a unique_ptr holding null.
                                   return std::shared_ptr<void>(nullptr, [other](void*) {
                                       char byte = 0;
                                       // With a writer open (this descriptor itself) and no data,
                                       // a non-blocking read gives -1; a byte from an event would
                                       // give 1.
                                       EXPECT_EQ(::read(other, &byte, 1), -1)
                                           << "an event went into the FIFO";
                                       ::close(other);
                                   });
                               },
                               "a FIFO"},
                      NotAFile{"LinkToAFifo",
                               [](const std::filesystem::path& file) {
                                   // += appends to the name without a separator, giving
                                   // events.jsonl.fifo beside the link. The expected kind is that
                                   // of the link's target.
                                   MakeFifo(std::filesystem::path(file) += ".fifo");
                                   std::filesystem::create_symlink(std::filesystem::path(file) += ".fifo",
                                                                   file);
                                   return std::shared_ptr<void>();
                               },
                               "a FIFO"},
                      NotAFile{"Directory",
                               [](const std::filesystem::path& file) {
                                   std::filesystem::create_directory(file);
                                   return std::shared_ptr<void>();
                               },
                               "a directory"},
                      NotAFile{"LinkToADevice",
                               [](const std::filesystem::path& file) {
                                   // Writes to /dev/null succeed and vanish, so no write error
                                   // would reveal this case; the kind of file has to be checked.
                                   std::filesystem::create_symlink("/dev/null", file);
                                   return std::shared_ptr<void>();
                               },
                               "a character device"}),
    [](const ::testing::TestParamInfo<NotAFile>& test) { return std::string(test.param.name); });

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
    // Start does not deliver the values itself, which leaves time to subscribe or fall back to
    // defaults until the frame runs.
    EXPECT_FALSE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(analytics.GetRemoteString("AdPlacements", "default"), "default");
    engine.Step(0.01);
    EXPECT_TRUE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(analytics.GetRemoteString("AdPlacements", "default"), "1,0,1");
    // The file holds the number 3, not a string, and it is not converted to text.
    EXPECT_EQ(analytics.GetRemoteString("Number", "default"), "default");
    EXPECT_EQ(analytics.GetRemoteString("Missing", "d"), "d");
    // A second Start neither loads again nor notifies again.
    analytics.Start();
    engine.Step(0.01);
    EXPECT_EQ(updates, 1);
}

TEST_F(AnalyticsTest, AMissingOrBrokenRemoteFileServesTheDefaults) {
    Write("broken.json", "[1, 2");
    for (const char* file : {"absent.json", "broken.json"}) {
        // Built directly on the engine's main thread rather than installed, so each file gets a
        // fresh object that ends with its pass of the loop.
        Analytics analytics({{}, Path(file)}, engine.MainThread());
        analytics.Start();
        engine.Step(0.01);
        // Ready means that loading has finished, not that it succeeded; otherwise a caller waiting
        // for it would wait for ever.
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
    // A default-made iterator marks the end, so this counts the folder's entries: nothing was
    // written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 0);
}

}  // namespace
}  // namespace platform::testing
