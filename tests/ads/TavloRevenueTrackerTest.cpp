/*
 * Checks how ad impressions turn into analytics ad events. A test readies the ad service, adds a
 * tracker and steps a frame so that it binds; `Deliver` then reports an impression on the
 * interstitial and steps again, and the test reads what `analytics` recorded. The order matters,
 * because an impression raised before the tracker has bound is lost.
 */
#include "ads/TavloRevenueTracker.h"

#include "AdsTestSupport.h"

#include <cmath>
#include <limits>

namespace game::testing {
namespace {

class TavloRevenueTrackerTest : public AdsTest {
  protected:
    // Fills every text, so a test varies only the format or the revenue. The default revenue is
    // positive because other amounts are dropped and would record nothing. A null format stays
    // distinct from an empty one.
    static ImpressionData Paid(std::optional<std::string> format, double revenue = 0.5) {
        ImpressionData impression;
        impression.revenue = revenue;
        impression.adFormat = std::move(format);
        impression.adNetwork = "Net";
        impression.placement = "Game_Over";
        impression.precision = "exact";
        impression.adUnitId = "unit";
        impression.adUnitName = "Unit name";
        return impression;
    }
    // Raises one impression through the service, as its per-frame step does.
    void Deliver(const ImpressionData& impression) {
        // Reporting comes first, because the service raises the impression during the frame that
        // follows.
        network.interstitial()->ReportImpression(impression);
        Step();
    }
    // The name lets a test look up one particular tracker's object after a second one has been
    // added.
    TavloRevenueTracker& AddTracker(const char* name = "Tracker") {
        return platform::GameObject::Create(name).AddComponent<TavloRevenueTracker>();
    }
};

TEST_F(TavloRevenueTrackerTest, EachPaidImpressionBecomesOneAdEventWithTheFixedFields) {
    ReadyService();
    AddTracker();
    // Gives the tracker its frame to bind; without it the first impression could be raised to
    // nobody.
    Step();
    Deliver(Paid("REWARDED"));
    ASSERT_EQ(analytics.recordedEvents().size(), 1u);
    const platform::AnalyticsAdEvent& event = analytics.recordedEvents()[0];
    EXPECT_EQ(event.action, platform::AnalyticsAdAction::Show);
    EXPECT_EQ(event.type, platform::AnalyticsAdType::RewardedVideo);
    EXPECT_EQ(event.sdkName, "Net");
    EXPECT_EQ(event.placement, "Game_Over");
    EXPECT_FALSE(event.mergeFields);
    const std::vector<std::pair<std::string, platform::AnalyticsValue>> expected = {
        {"revenue", 0.5},
        {"currency", std::string("USD")},
        {"precision", std::string("exact")},
        {"ad_unit_id", std::string("unit")},
        {"ad_unit_name", std::string("Unit name")},
    };
    // Vectors compare element by element, so the order of the fields is checked along with their
    // names and values. Other tests here pick fields by index and rely on that order.
    EXPECT_EQ(event.customFields, expected);
}

TEST_F(TavloRevenueTrackerTest, RevenueThatIsNotPositiveIsDropped) {
    ReadyService();
    AddTracker();
    Step();
    ImpressionData missing = Paid("BANNER");
    missing.revenue.reset();
    // NaN makes every ordered comparison false, so a filter that only rejects `revenue <= 0` would
    // let it through; the test has to be for a positive amount.
    for (const ImpressionData& impression :
         {Paid("BANNER", 0.0), Paid("BANNER", -1.0), Paid("BANNER", std::numeric_limits<double>::quiet_NaN()),
          missing}) {
        Deliver(impression);
    }
    EXPECT_TRUE(analytics.recordedEvents().empty());
}

TEST_F(TavloRevenueTrackerTest, TheAdTypeFollowsTheFormatInAnyLetterCase) {
    ReadyService();
    AddTracker();
    Step();
    using platform::AnalyticsAdType;
    // "RewardedBanner" contains both words and must count as rewarded, so that match takes
    // precedence over the banner one. Unmatched, empty and null formats all end as interstitials.
    const std::vector<std::pair<std::optional<std::string>, AnalyticsAdType>> cases = {
        {"Rewarded_Video", AnalyticsAdType::RewardedVideo},
        {"BANNER", AnalyticsAdType::Banner},
        {"RewardedBanner", AnalyticsAdType::RewardedVideo},
        {"MREC", AnalyticsAdType::Interstitial},
        {"", AnalyticsAdType::Interstitial},
        {std::nullopt, AnalyticsAdType::Interstitial},
        {"INTER", AnalyticsAdType::Interstitial},
    };
    for (const auto& [format, type] : cases) Deliver(Paid(format));
    // Stops the test here if an event is missing, since the loop below indexes the events by case
    // and would run past the end.
    ASSERT_EQ(analytics.recordedEvents().size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(analytics.recordedEvents()[index].type, cases[index].second)
            << cases[index].first.value_or("<null>");
    }
}

TEST_F(TavloRevenueTrackerTest, OnlyMissingTextsGetTheDefaults) {
    ReadyService();
    AddTracker();
    Step();
    ImpressionData nulls;
    nulls.revenue = 1.0;
    Deliver(nulls);
    // Copied from `nulls`, so the revenue is still 1.0 and the event is not dropped; only the
    // three texts change from missing to empty.
    ImpressionData empties = nulls;
    empties.adNetwork = "";
    empties.placement = "";
    empties.precision = "";
    Deliver(empties);
    ASSERT_EQ(analytics.recordedEvents().size(), 2u);
    const platform::AnalyticsAdEvent& defaulted = analytics.recordedEvents()[0];
    EXPECT_EQ(defaulted.sdkName, "unknown");
    EXPECT_EQ(defaulted.placement, "default");
    // Index 2 is the precision and index 4 the ad unit name, following the field order revenue,
    // currency, precision, unit id, unit name.
    EXPECT_EQ(defaulted.customFields[2].second, platform::AnalyticsValue(std::string("unknown")));
    EXPECT_EQ(defaulted.customFields[4].second, platform::AnalyticsValue(std::string("unknown")));
    EXPECT_EQ(analytics.recordedEvents()[1].sdkName, "");
    EXPECT_EQ(analytics.recordedEvents()[1].placement, "");
    EXPECT_EQ(analytics.recordedEvents()[1].customFields[2].second,
              platform::AnalyticsValue(std::string("")));
}

TEST_F(TavloRevenueTrackerTest, ATrackerStartedBeforeTheServiceBindsInTheFirstFrameAfterIt) {
    AddTracker();
    Step(3);
    ReadyService();
    network.interstitial()->ReportImpression(Paid("INTER"));
    Step();  // the service raises before the tracker's per-frame attempt binds
    EXPECT_TRUE(analytics.recordedEvents().empty());
    Deliver(Paid("INTER"));
    // One event, not two: the impression raised before binding is not replayed afterwards.
    EXPECT_EQ(analytics.recordedEvents().size(), 1u);
}

TEST_F(TavloRevenueTrackerTest, ASecondTrackerDestroysItsOwnObjectAndTheFirstKeepsReporting) {
    ReadyService();
    TavloRevenueTracker& first = AddTracker();
    Step();
    AddTracker("Later tracker");
    Step(2);
    EXPECT_EQ(TavloRevenueTracker::instance(), &first);
    EXPECT_EQ(platform::GameObject::Find("Later tracker"), nullptr);
    Deliver(Paid("INTER"));
    // A second tracker still listening would have recorded the same impression twice.
    EXPECT_EQ(analytics.recordedEvents().size(), 1u);
}

}  // namespace
}  // namespace game::testing
