/*
 * Checks how ad settings are read from a JSON data asset, including the simulated network's delays
 * and answers. Each test registers an asset or leaves it out, loads the settings and compares both
 * the values and the warnings. Bad input does not stop the load: the field concerned falls back
 * and the others are still read.
 */
#include "platform/ads/AdSettings.h"

#include "AdTestSupport.h"

namespace platform::testing {
namespace {

TEST(AdSettingsTest, ReadsTheKeysUnitsAndSandboxBehaviourOfTheAsset) {
    LogCapture log;
    Engine engine{Engine::Options{nullptr, {}}};
    engine.Assets().RegisterData("AdSettings",
                                 R"({"appKey": "k", "interstitialAdUnitId": "i", "rewardedAdUnitId": "r",
        "bannerAdUnitId": "b", "mrecAdUnitId": "m",
        "sandbox": {"initDelaySeconds": 2, "loadDelaySeconds": -3, "showSeconds": 4,
                    "init": "fail", "load": "silent", "show": "sometimes"}})");
    const AdSettings settings = AdSettings::Load(engine.Assets());
    EXPECT_EQ(settings.appKey, "k");
    EXPECT_EQ(settings.interstitialAdUnitId, "i");
    EXPECT_EQ(settings.rewardedAdUnitId, "r");
    EXPECT_EQ(settings.bannerAdUnitId, "b");
    EXPECT_EQ(settings.mrecAdUnitId, "m");
    EXPECT_EQ(settings.sandbox.initDelaySeconds, 2.0);
    // The asset asks for -3, and a negative delay is raised to zero.
    EXPECT_EQ(settings.sandbox.loadDelaySeconds, 0.0);
    EXPECT_EQ(settings.sandbox.showSeconds, 4.0);
    EXPECT_EQ(settings.sandbox.init, SandboxAnswer::Fail);
    EXPECT_EQ(settings.sandbox.load, SandboxAnswer::Silent);
    // "sometimes" is no known answer, so show falls back to Fill and the warning names the field.
    EXPECT_EQ(settings.sandbox.show, SandboxAnswer::Fill);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'show' is not one of fill, fail, silent"));
}

TEST(AdSettingsTest, AMissingAssetOrWrongFieldsLeaveAdsUnconfiguredWithAWarning) {
    LogCapture log;
    {
        Engine engine{Engine::Options{nullptr, {}}};
        const AdSettings settings = AdSettings::Load(engine.Assets());
        EXPECT_TRUE(settings.appKey.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset 'AdSettings' is missing"));
        // One entry for the whole asset, not one for each setting that could not be read.
        EXPECT_EQ(log.Entries().size(), 1u) << "said once";
    }
    Engine engine{Engine::Options{nullptr, {}}};
    // The asset exists here but two fields have the wrong type. appKey stays empty, the banner id
    // is still taken, and a sandbox that is not an object leaves its default, a load delay of 1 s.
    engine.Assets().RegisterData("AdSettings", R"({"appKey": 12, "bannerAdUnitId": "b", "sandbox": "fast"})");
    const AdSettings settings = AdSettings::Load(engine.Assets());
    EXPECT_TRUE(settings.appKey.empty());
    EXPECT_EQ(settings.bannerAdUnitId, "b");
    EXPECT_EQ(settings.sandbox.loadDelaySeconds, 1.0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 'appKey' has the wrong type"));
}

}  // namespace
}  // namespace platform::testing
