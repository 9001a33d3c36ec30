#include "app/HeadlessRace.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/AdPlacements.h"
#include "scenes/RaceScenario.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace app {
namespace {

class HeadlessRaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("headless_race_" + std::to_string(::getpid()) + "_" + test->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    RunOptions Options(int mode, double maxSeconds) const {
        RunOptions options;
        options.dataFolder = folder_;
        options.assetFolder = scenes::ShippedAssetFolder();
        options.mode = mode;
        options.maxSeconds = maxSeconds;
        options.seed = 1;
        return options;
    }

    platform::LogCapture log;
    std::filesystem::path folder_;
};

TEST_F(HeadlessRaceTest, EveryModeRunsToItsEndMenuAndPaysItsMoney) {
    struct Case {
        int mode;
        double maxSeconds;
        const char* modeName;
        std::set<std::string> endings;  // how the run may end against real traffic
    };
    const Case cases[] = {
        {0, 20.0, "one-way", {"crash", "time limit"}},
        {1, 20.0, "two-way", {"crash", "time limit"}},
        {2, 150.0, "time attack", {"crash", "time out"}},
        {3, 20.0, "bomb", {"crash", "bomb", "time limit"}},
    };
    int coins = 0;
    for (const Case& c : cases) {
        const SessionRecord summary = HeadlessRace(Options(c.mode, c.maxSeconds)).Run();
        SCOPED_TRACE(HeadlessRace::Describe(summary));
        EXPECT_TRUE(summary.finished);
        EXPECT_TRUE(summary.saved);
        EXPECT_EQ(summary.mode, c.modeName);
        EXPECT_TRUE(c.endings.count(summary.ending)) << summary.ending;
        EXPECT_EQ(summary.car, "Aurex Coupe");
        EXPECT_GT(summary.distance, 0.05f) << "the autopilot drove";
        EXPECT_EQ(summary.bestScore >= static_cast<int>(summary.score), true);
        const int paid = summary.money[0] + summary.money[1] + summary.money[2] + summary.money[3];
        EXPECT_GT(paid, 0);
        // Coins picked up on the road pay 30 each on top of the run's money.
        const int pickedUp = summary.coins - coins - paid - summary.garage.dailyReward;
        EXPECT_GE(pickedUp, 0) << "coins carry over in the data folder's store";
        EXPECT_EQ(pickedUp % 30, 0);
        EXPECT_EQ(summary.results.score, std::to_string(static_cast<int>(summary.score)))
            << "the results panel shows the run";
        EXPECT_EQ(summary.results.earnings, std::to_string(paid));
        if (c.mode == 0) {
            EXPECT_EQ(summary.garage.dailyReward, 500) << "the first launch claims day 1";
        }
        coins = summary.coins;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(HeadlessRaceTest, TheRunnerWatchesTheStreakVideoInTheGarageAndTriplesTheRunOnTheResultsPanel) {
    RunOptions options = Options(0, 20.0);
    options.rewardedVideos = true;
    const SessionRecord summary = HeadlessRace(options).Run();
    const std::string described = HeadlessRace::Describe(summary);
    SCOPED_TRACE(described);
    EXPECT_EQ(summary.garage.streakVideoCoins, 2500);
    const int paid = summary.money[0] + summary.money[1] + summary.money[2] + summary.money[3];
    ASSERT_GT(paid, 0);
    EXPECT_EQ(summary.tripleCoinsPaid, 2 * paid);
    EXPECT_EQ(summary.results.earnings, std::to_string(3 * paid));
    EXPECT_EQ((summary.coins - summary.garage.dailyReward - 2500 - 3 * paid) % 30, 0)
        << "besides the coins picked up on the road";
    EXPECT_NE(described.find("watched the reward streak's video: +2500 coins, streak at 1"),
              std::string::npos);
    EXPECT_NE(described.find(fmt::format("results 3x: watched the rewarded video, +{} coins", 2 * paid)),
              std::string::npos);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(HeadlessRaceTest, TheRaceDrivesWithTheUpgradesBoughtInTheGarage) {
    RunOptions options = Options(0, 15.0);
    options.autopilotSpeed = 400.0;  // flat out: the car's own top speed is the limit
    const SessionRecord stock = HeadlessRace(options).Run();
    std::filesystem::remove_all(folder_);
    options.engineLevel = 5;
    options.speedLevel = 5;
    options.grantCoins = 25000;  // ten upgrade steps of 2500
    const SessionRecord tuned = HeadlessRace(options).Run();
    SCOPED_TRACE(HeadlessRace::Describe(stock) + HeadlessRace::Describe(tuned));
    EXPECT_GT(stock.topSpeed, 200.0f);
    EXPECT_LE(stock.topSpeed, 220.5f) << "the Aurex's own top speed";
    EXPECT_GT(tuned.topSpeed, stock.topSpeed + 30.0f);
    EXPECT_NE(HeadlessRace::Describe(tuned).find("top speed"), std::string::npos);
}

TEST_F(HeadlessRaceTest, ATripAwayAfterTheFirstHalfMinuteShowsTheReturnAdBehindTheCover) {
    RunOptions options = Options(0, 45.0);
    options.autopilotSpeed = 120.0;  // slow enough to be on the road at the trip
    options.backgroundTrip = platform::BackgroundTrip{32.0, 20.0};
    const SessionRecord summary = HeadlessRace(options).Run();
    const std::string description = HeadlessRace::Describe(summary);
    SCOPED_TRACE(description);
    ASSERT_TRUE(summary.backgroundTrip);
    EXPECT_TRUE(summary.coverShown);
    EXPECT_TRUE(summary.returnAdShown);
    // The start-up interstitial at boot has the same placement; the return ad is the one after the trip.
    const double returnedAt = summary.backgroundTrip->returnedAt;
    const auto returnAd =
        std::find_if(summary.interstitials.begin(), summary.interstitials.end(), [&](const ShownAd& shown) {
            return shown.placement == "AppStart" && shown.displayedAt > returnedAt;
        });
    ASSERT_NE(returnAd, summary.interstitials.end());
    EXPECT_LT(returnAd->displayedAt, summary.backgroundTrip->returnedAt + 2.0) << "after the resume guard";
    EXPECT_GT(returnAd->endedAt, returnAd->displayedAt);
    EXPECT_NE(description.find("the black cover showed, then the return ad"), std::string::npos);
    EXPECT_TRUE(summary.finished);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(HeadlessRaceTest, ATripToTheBackgroundMidRaceAddsItsTimeToTheRealClockAndTheRaceGoesOn) {
    RunOptions options = Options(0, 10.0);
    options.backgroundTrip = platform::BackgroundTrip{15.0, 45.0};  // the race starts after about 11 s
    const SessionRecord summary = HeadlessRace(options).Run();
    const std::string description = HeadlessRace::Describe(summary);
    SCOPED_TRACE(description);
    EXPECT_TRUE(summary.finished);
    ASSERT_TRUE(summary.backgroundTrip);
    EXPECT_NEAR(summary.backgroundTrip->leftAt, 15.0, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(summary.backgroundTrip->returnedAt - summary.backgroundTrip->leftAt, 45.0);
    EXPECT_NE(description.find("background   left at 15.0 s, back at 60.0 s"), std::string::npos);
    // The ad service's start holds the cover and the return ad off for its first 30 s: the game left
    // inside that window and came back after it.
    EXPECT_FALSE(summary.coverShown);
    EXPECT_TRUE(summary.returnAdShown);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(HeadlessRaceTest, TheGarageBuysWhatTheCoinsAllowAndComesBackWithTheNewBalance) {
    RunOptions options = Options(3, 5.0);
    options.car = 1;  // 15000 coins
    options.paint = 2;
    options.engineLevel = 1;
    const SessionRecord poor = HeadlessRace(options).Run();
    SCOPED_TRACE(HeadlessRace::Describe(poor));
    const GarageReport& first = poor.garage;
    EXPECT_EQ(first.coins, 0);
    EXPECT_EQ(first.car, "Aurex Coupe") << "the free car instead";
    const auto said = [](const GarageReport& report, const std::string& fragment) {
        return std::any_of(report.steps.begin(), report.steps.end(),
                           [&](const std::string& step) { return step.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(said(first, "claimed the daily reward of day 1: 0 -> 500 coins"));
    EXPECT_TRUE(said(first, "\"You have to earn 14500 more coins to buy this car\""));
    EXPECT_TRUE(said(first, "\"You need 2500 more coins to purchase this paint\""));
    EXPECT_TRUE(first.raceStarted);
    EXPECT_EQ(first.loadingBar, 1.0f) << "the bar is full before the race opens";
    EXPECT_TRUE(poor.finished);
    ASSERT_TRUE(first.coinsBack);
    EXPECT_EQ(*first.coinsBack, poor.coins) << "the garage's label shows the new balance";
    EXPECT_EQ(first.bestScores, (std::array<std::string, 4>{"0", "0", "0", "0"}));

    options.grantCoins = 25000;
    const SessionRecord rich = HeadlessRace(options).Run();
    SCOPED_TRACE(HeadlessRace::Describe(rich));
    const GarageReport& second = rich.garage;
    EXPECT_EQ(second.coins, poor.coins + 25000);
    EXPECT_EQ(second.car, "Volkan Sprint");
    EXPECT_EQ(rich.car, "Volkan Sprint") << "the race drives the car bought";
    // Claimed once a day: a run just past midnight may claim day 2.
    EXPECT_TRUE(said(second, "today's daily reward was claimed earlier") ||
                said(second, "claimed the daily reward of day 2"));
    EXPECT_TRUE(said(second, "bought the Volkan Sprint for 15000 coins"));
    EXPECT_TRUE(said(second, "ENGINE upgraded from level 0 to 1 for 2500 coins"));
    EXPECT_TRUE(said(second, "bought paint 2 for 3000 coins"));
    // What each purchase took off the balance: the paint by a tap on its colour, the upgrade on its
    // price badge.
    ASSERT_EQ(second.purchases.size(), 3u);
    const std::pair<std::string, int> purchases[] = {
        {"the Volkan Sprint", 15000}, {"ENGINE level 1", 2500}, {"paint 2", 3000}};
    for (std::size_t index = 0; index < second.purchases.size(); ++index) {
        EXPECT_EQ(second.purchases[index].item, purchases[index].first);
        EXPECT_EQ(second.purchases[index].coinsTaken, purchases[index].second) << purchases[index].first;
    }
    EXPECT_EQ(second.bestScores[3], std::to_string(poor.bestScore)) << "read from the mode panel";
    const int paid = rich.money[0] + rich.money[1] + rich.money[2] + rich.money[3];
    EXPECT_GE(*second.coinsBack, second.coins - 15000 - 2500 - 3000 + paid);
    EXPECT_NE(HeadlessRace::Describe(rich).find("Garage\n"), std::string::npos);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// A car lent for a test drive that has ended, or chosen and never bought, stays the stored choice: the
// garage shows it with its price, and the runner browses on to an owned car as a player would.
TEST_F(HeadlessRaceTest, AStoredCarThatIsNotOwnedIsBrowsedPastToAnOwnedOne) {
    {
        auto store = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        store->SetInt("SelectedPlayerCarIndex", 2);
        ASSERT_TRUE(store->Save());
    }
    const SessionRecord summary = HeadlessRace(Options(0, 5.0)).Run();
    SCOPED_TRACE(HeadlessRace::Describe(summary));
    EXPECT_TRUE(summary.garage.raceStarted);
    EXPECT_TRUE(summary.finished);
    EXPECT_EQ(summary.car, "Aurex Coupe");
    EXPECT_NE(HeadlessRace::Describe(summary).find(
                  "the Zephra RS on display is not owned; browsed on to the Aurex Coupe"),
              std::string::npos);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// A choice on the command line that cannot work runs nothing and stores nothing: the earlier choices
// stay, so the next run without options races as before.
TEST_F(HeadlessRaceTest, ChoicesThatDoNotWorkAreRefusedBeforeAnythingIsStored) {
    {
        auto store = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        store->SetString("SelectedScene", "HighwayNight");
        store->SetInt("SelectedPlayerCarIndex", 1);
    }
    struct Case {
        std::optional<std::string> scene;
        std::optional<int> car;
        const char* message;
    };
    const Case cases[] = {
        {"Nowhere", std::nullopt, "--scene needs HighwayDay or HighwayNight, not 'Nowhere'"},
        {"CarMainMenu", std::nullopt, "not 'CarMainMenu'"},
        {std::nullopt, 6, "--car needs a catalogue index from 0 to 5, not 6"},
        {"HighwayDay", 1000, "not 1000"},
    };
    for (const Case& c : cases) {
        RunOptions options = Options(1, 5.0);
        options.scene = c.scene;
        options.car = c.car;
        const SessionRecord summary = HeadlessRace(options).Run();
        SCOPED_TRACE(summary.refused);
        EXPECT_NE(summary.refused.find(c.message), std::string::npos);
        EXPECT_TRUE(summary.mode.empty()) << "no race ran";
        auto store = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        EXPECT_EQ(store->GetString("SelectedScene"), "HighwayNight");
        EXPECT_EQ(store->GetInt("SelectedPlayerCarIndex"), 1);
        EXPECT_FALSE(store->HasKey("SelectedModeIndex")) << "not even the good choices";
    }
}

TEST_F(HeadlessRaceTest, AStoredSceneThatIsNoRaceSceneRacesTheDayScene) {
    platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->SetString("SelectedScene", "Nowhere");
    const SessionRecord summary = HeadlessRace(Options(0, 2.0)).Run();
    EXPECT_EQ(summary.scene, "HighwayDay");
    EXPECT_TRUE(summary.finished);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "The stored scene 'Nowhere' is no race scene"));
}

// The engine caps a frame's game time at a third of a second, and a real-time wait ends within a frame
// however long the frame is: at every frame rate the runner accepts, from the slowest to the fastest, the
// whole session runs from the boot to the end menu and back, and the race runs its full time. At the
// slowest rate one frame outlasts every wait of the game, so each answer of the network and the hosted
// services comes after the game stopped waiting for it (the ad SDK's start fails, with its error), and
// the session still goes on.
TEST_F(HeadlessRaceTest, EveryAcceptedFrameRateRunsTheWholeSession) {
    struct Case {
        double fps;
        double maxSeconds;  // long enough below 3 frames a second that only game time can count it
    };
    for (const Case c : {Case{RunOptions::kFastestFrameRate, 6.0}, Case{2.0, 6.0}, Case{0.5, 6.0},
                         Case{0.2, 30.0}, Case{RunOptions::kSlowestFrameRate, 30.0}}) {
        SCOPED_TRACE(c.fps);
        std::filesystem::remove_all(folder_);
        RunOptions options = Options(0, c.maxSeconds);
        options.framesPerSecond = c.fps;
        options.autopilotSpeed = 60.0;  // below the speed of the traffic: no crash
        const SessionRecord summary = HeadlessRace(options).Run();
        SCOPED_TRACE(HeadlessRace::Describe(summary));
        EXPECT_TRUE(summary.bootFinished);
        EXPECT_TRUE(summary.finished);
        EXPECT_EQ(summary.ending, "time limit");
        EXPECT_GE(summary.raceSeconds, c.maxSeconds);
        ASSERT_FALSE(summary.stages.empty());
        EXPECT_EQ(summary.stages.back().what, "back in the main menu");
        if (c.fps > RunOptions::kSlowestFrameRate) {  // the slowest rate comes last
            EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
        }
    }
}

// The start-up gate waits up to 12 s for its ad's display and 120 s for its close; the runner waits as
// long, so a long start-up ad still ends in the main menu and the rest of the session.
TEST_F(HeadlessRaceTest, ALongStartUpAdIsWatchedToItsEndAndTheMainMenuOpensAfterIt) {
    for (const double adSeconds : {60.0, 115.0}) {
        SCOPED_TRACE(adSeconds);
        std::filesystem::remove_all(folder_);
        const auto longAds = [adSeconds](platform::Engine& engine, const std::filesystem::path& folder) {
            scenes::InstallSandboxSdks(engine, folder);
            engine.GetSystem<platform::SandboxAdNetwork>()->behaviour().showSeconds = adSeconds;
        };
        const SessionRecord record = HeadlessRace(Options(0, 2.0), longAds).Run();
        SCOPED_TRACE(HeadlessRace::Describe(record));
        ASSERT_TRUE(record.bootFinished);
        EXPECT_TRUE(record.finished);
        ASSERT_FALSE(record.interstitials.empty());
        const ShownAd& startUp = record.interstitials.front();
        EXPECT_EQ(startUp.placement, "AppStart");
        EXPECT_NEAR(startUp.endedAt - startUp.displayedAt, adSeconds, 0.05) << "watched to its end";
        const auto stage = [&](const std::string& what) {
            return std::find_if(record.stages.begin(), record.stages.end(),
                                [&](const SessionRecord::Stage& s) { return s.what == what; });
        };
        ASSERT_NE(stage("main menu opened"), record.stages.end());
        EXPECT_LT(stage("interstitial 'AppStart' closed"), stage("main menu opened"));
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(HeadlessRaceTest, AFinalSaveThatFailsIsReportedAndTheStoreKeepsItsContents) {
    platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->SetInt("Currency", 500);
    // The store's log cannot be opened, so the store runs in memory.
    std::filesystem::create_directory(folder_ / "preferences.db-wal");
    const SessionRecord summary = HeadlessRace(Options(0, 3.0)).Run();
    EXPECT_TRUE(summary.finished);
    EXPECT_FALSE(summary.saved);
    std::filesystem::remove(folder_ / "preferences.db-wal");
    EXPECT_EQ(platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->GetInt("Currency"), 500);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "memory only"));
}

TEST_F(HeadlessRaceTest, TheSeedDecidesTheRunAndLaunchesWithoutOneDiffer) {
    // Each run starts from an empty store, so only the seed can tell two runs apart.
    auto run = [this](std::optional<std::uint64_t> seed) {
        std::filesystem::remove_all(folder_);
        RunOptions options = Options(1, 8.0);
        options.seed = seed;
        return HeadlessRace(options).Run();
    };
    // The race as printed, apart from the line that names the seed.
    auto race = [](SessionRecord summary) {
        summary.seed = 0;
        return HeadlessRace::Describe(summary);
    };
    const SessionRecord first = run(7);
    const SessionRecord again = run(7);
    const SessionRecord other = run(8);
    EXPECT_EQ(first.seed, 7u);
    EXPECT_NE(HeadlessRace::Describe(first).find("seed         7\n"), std::string::npos)
        << HeadlessRace::Describe(first);
    // The impressions come from a thread of the network's own, and all of them count.
    EXPECT_EQ(HeadlessRace::Describe(first), HeadlessRace::Describe(again));
    EXPECT_NE(race(first), race(other)) << "another seed, another race";

    const SessionRecord unseeded = run(std::nullopt);
    const SessionRecord unseededAgain = run(std::nullopt);
    // Two seeds can still give the same short race (no car near the player in 8 s), so what a launch
    // without a seed must show is a seed of its own; that the seed decides the race is shown above.
    EXPECT_NE(unseeded.seed, unseededAgain.seed) << "every launch draws its own seed from the clock";
    EXPECT_TRUE(unseeded.finished && unseededAgain.finished);
}

// The top banner shows in the race and goes at the crash; its impressions reach the analytics log of the
// data folder. With "RemoveAds" stored, the next launch shows no banner and no interstitial.
TEST_F(HeadlessRaceTest, TheTopBannerShowsUntilTheCrashAndRemoveAdsKeepsAdsOffAfterARestart) {
    const SessionRecord withAds = HeadlessRace(Options(0, 20.0)).Run();
    SCOPED_TRACE(HeadlessRace::Describe(withAds));
    EXPECT_TRUE(withAds.finished);
    EXPECT_TRUE(withAds.bannerShown);
    EXPECT_FALSE(withAds.bannerAfterCrash);
    const std::vector<platform::AnalyticsAdEvent> logged =
        platform::Analytics::ReadEventLog(folder_ / "analytics.jsonl");
    EXPECT_EQ(static_cast<int>(logged.size()), withAds.paidImpressions);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const platform::AnalyticsAdEvent& event) {
        return event.type == platform::AnalyticsAdType::Banner;
    }));

    platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->SetInt("RemoveAds", 1);
    const SessionRecord withoutAds = HeadlessRace(Options(0, 20.0)).Run();
    SCOPED_TRACE(HeadlessRace::Describe(withoutAds));
    EXPECT_TRUE(withoutAds.finished);
    EXPECT_FALSE(withoutAds.bannerShown);
    EXPECT_EQ(withoutAds.paidImpressions, 0);
    EXPECT_EQ(platform::Analytics::ReadEventLog(folder_ / "analytics.jsonl").size(), logged.size());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST(HeadlessRaceDescribeTest, SaturatedPayOutPartsAddUpWithoutOverflow) {
    SessionRecord summary;
    summary.bootFinished = true;
    summary.mode = "one-way";
    constexpr int kMax = std::numeric_limits<int>::max();
    summary.money = {kMax, kMax, kMax, kMax};
    EXPECT_NE(HeadlessRace::Describe(summary).find("= 8589934588\n"), std::string::npos);
}

// The whole session: boot with the consent dialog, the start-up gate, the main menu, the garage, the race
// and back; the second launch on the same data folder is not asked again.
TEST_F(HeadlessRaceTest, TheSessionRunsFromBootBackToTheMainMenuAndAsksForConsentOnce) {
    const auto stagesOf = [](const SessionRecord& summary) {
        std::vector<std::string> names;
        for (const SessionRecord::Stage& stage : summary.stages) names.push_back(stage.what);
        return names;
    };
    const auto timeOf = [](const SessionRecord& summary, const std::string& what) {
        for (const SessionRecord::Stage& stage : summary.stages)
            if (stage.what == what) return stage.gameTime;
        return -1.0;
    };
    RunOptions options = Options(0, 10.0);
    options.acceptConsent = true;
    const SessionRecord first = HeadlessRace(options).Run();
    const std::string description = HeadlessRace::Describe(first);
    SCOPED_TRACE(description);
    ASSERT_TRUE(first.bootFinished);
    EXPECT_TRUE(first.finished);
    const std::vector<std::string> stages = stagesOf(first);
    for (const char* expected :
         {"boot scene", "consent dialog shown", "consent accepted", "loading screen shown",
          "main menu opened", "garage visit", "race scene opened", "race started", "run ended", "end menu",
          "back in the main menu"}) {
        EXPECT_NE(std::find(stages.begin(), stages.end(), expected), stages.end()) << expected;
    }
    // After an answer the gate allows the ad from 3 s and hands over by 8 s.
    const double waited = timeOf(first, "main menu opened") - timeOf(first, "consent accepted");
    EXPECT_GE(waited, 3.0);
    EXPECT_LE(waited, 8.5);
    EXPECT_NE(description.find("consent accepted"), std::string::npos);
    {
        const auto store = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        EXPECT_EQ(store->GetInt("ConsentDisplayed", -1), 1);
        EXPECT_EQ(store->GetInt("AdConsent", -1), 1);
    }

    options.acceptConsent = false;  // nobody asks: the stored answer holds
    const SessionRecord second = HeadlessRace(options).Run();
    SCOPED_TRACE(HeadlessRace::Describe(second));
    ASSERT_TRUE(second.bootFinished);
    const std::vector<std::string> again = stagesOf(second);
    EXPECT_EQ(std::find(again.begin(), again.end(), "consent dialog shown"), again.end());
    EXPECT_LE(timeOf(second, "main menu opened"), 9.0);
    EXPECT_EQ(second.storedConsent, "accepted");
    EXPECT_EQ(second.gdprConsent, true);
    EXPECT_EQ(second.ccpaOptOut, false);
    EXPECT_EQ(platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->GetInt("AdConsent", -1), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace app
