#include "platform/analytics/Analytics.h"

#include "AdSceneTest.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace scenes::ad_testing {
namespace {

using ImpressionReportTest = AdSceneTest;

platform::ImpressionData Impression(std::string placement) {
    platform::ImpressionData impression;
    impression.revenue = 0.012;
    impression.adNetwork = "Sandbox";
    impression.placement = std::move(placement);
    impression.adFormat = "INTER";
    impression.precision = "estimated";
    impression.adUnitId = "sbx-inter";
    impression.adUnitName = "Sandbox INTER";
    return impression;
}

std::vector<std::string> Placements(const std::vector<platform::AnalyticsAdEvent>& events) {
    std::vector<std::string> placements;
    for (const platform::AnalyticsAdEvent& event : events) placements.push_back(event.placement);
    return placements;
}

// Three paid impressions reach the game in one frame; the middle one's texts are not valid UTF-8. Each
// gets its line in the event log, the broken bytes replaced, and nothing fails.
TEST_F(ImpressionReportTest, AnImpressionWithBrokenTextIsLoggedWithItsBytesReplacedAndSoAreTheOthers) {
    OpenMainMenu();
    platform::ImpressionData broken = Impression("Car\xC3Selection");
    broken.adUnitName = "\xFF\xFE";
    for (const platform::ImpressionData& impression : {Impression("MainMenu"), broken, Impression("Crashed")})
        Interstitial().ReportImpression(impression);
    StepFrames(1);

    const std::vector<platform::AnalyticsAdEvent> logged = platform::Analytics::ReadEventLog(EventLog());
    EXPECT_EQ(Placements(logged), (std::vector<std::string>{"MainMenu", "Car\uFFFDSelection", "Crashed"}));
    EXPECT_EQ(Placements(analytics.recordedEvents()).size(), 3u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// An impression whose handling fails somewhere (here a listener of the service's that throws on it)
// costs only that impression: the frame's others still reach every listener.
TEST_F(ImpressionReportTest, AnImpressionWhoseHandlingFailsLeavesTheOthersOfTheFrameToTheirListeners) {
    OpenMainMenu();
    std::vector<std::string> heard;
    Service().ImpressionDataReady.Subscribe([&heard](const platform::ImpressionData& impression) {
        heard.push_back(impression.placement.value_or(""));
        if (impression.placement == "Broken") throw std::runtime_error("the listener failed");
    });
    for (const char* placement : {"MainMenu", "Broken", "Crashed"})
        Interstitial().ReportImpression(Impression(placement));
    StepFrames(1);

    EXPECT_EQ(heard, (std::vector<std::string>{"MainMenu", "Broken", "Crashed"}));
    EXPECT_EQ(Placements(analytics.recordedEvents()),
              (std::vector<std::string>{"MainMenu", "Broken", "Crashed"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "the listener failed"));
}

}  // namespace
}  // namespace scenes::ad_testing
