#include "ads/AppStartInterstitial.h"
#include "ads/InterstitialController.h"
#include "app/HeadlessRace.h"
#include "app/Session.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RaceScenario.h"

#include "tests/app/SessionNetwork.h"
#include "tests/support/TempFolder.h"
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace app {
namespace {

using session_testing::NetworkBehaviour;
using session_testing::NetworkShow;
using session_testing::SessionNetwork;

constexpr double kFramesPerSecond = 30.0;
constexpr const char* kInternalAdFlow = game::InterstitialController::PP_InternalAdFlow;
// Every interstitial flow of the game waits this long for its ad's display, then for its close.
constexpr double kDisplayBound = 12.0;
constexpr double kCloseBound = game::AppStartInterstitial::DisplayedAdFailsafeSeconds;

// Watches every frame of a session: the game time that passes in a race scene while a full-screen ad is
// on the screen (and how far the player's car gets meanwhile), and every frame in which the time scale or
// the audio is not as the player left them: running in the boot, the main menu and a race on the road,
// frozen on the crash screen and the end menu.
class SessionProbe final : public platform::EngineSystem {
  public:
    explicit SessionProbe(const SessionNetwork& network) : network_(network) {}

    double raceSecondsBehindAds = 0.0;
    double metresBehindAds = 0.0;
    std::vector<std::string> unlike;  // the frames not as the player left them, first few

    void OnLateFrame(double deltaTime, double) override {
        platform::Engine& engine = platform::Engine::Current();
        const game::TZ_GamePlayHandler* race = game::TZ_GamePlayHandler::Instance();
        const game::TZ_PlayerHandler* player = race != nullptr ? race->player.Get() : nullptr;
        const float distance = player != nullptr ? player->distance : 0.0f;
        // The frame began with an ad on the screen: nothing of the race may have moved in it.
        if (adUp_ && race != nullptr) {
            raceSecondsBehindAds += deltaTime;
            if (player != nullptr && player == lastPlayer_)
                metresBehindAds += 1000.0 * (distance - lastDistance_);
        }
        const bool adUp = network_.FullscreenOnScreen();
        // An ad that ended this frame (or reported its end from another thread, heard a frame later)
        // may still be putting things back.
        const bool settled = !adUp && !adUp_ && !adUpBefore_;
        if (settled && engine.Presence() == platform::ApplicationPresence::Focused) Check(race);
        adUpBefore_ = adUp_;
        adUp_ = adUp;
        lastPlayer_ = player;
        lastDistance_ = distance;
    }

  private:
    void Check(const game::TZ_GamePlayHandler* race) {
        const bool frozen = race != nullptr && (race->Phase() == game::RacePhase::Crashed ||
                                                race->Phase() == game::RacePhase::Finished);
        const float scale = platform::Time::TimeScale();
        const bool paused = platform::AudioListener::Paused();
        if (scale == (frozen ? 0.0f : 1.0f) && paused == frozen) return;
        if (unlike.size() < 5) {
            unlike.push_back(fmt::format("at {:.2f} s of real time in {}: time scale {}, audio {}",
                                         platform::Time::RealtimeSinceStartupAsDouble(),
                                         platform::Scenes().ActiveScene().name, scale,
                                         paused ? "paused" : "playing"));
        }
    }

    const SessionNetwork& network_;
    bool adUp_ = false;
    bool adUpBefore_ = false;
    const game::TZ_PlayerHandler* lastPlayer_ = nullptr;
    float lastDistance_ = 0.0f;
};

struct Row {
    const char* name;
    NetworkBehaviour behaviour;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// What a session over the scripted network left to look at once its engine is gone.
struct Seen {
    SessionRecord record;
    std::vector<NetworkShow> shows;
    int impressions = 0;
    double raceSecondsBehindAds = 0.0;
    double metresBehindAds = 0.0;
    std::vector<std::string> unlike;
};

class SessionTableTest : public ::testing::TestWithParam<Row> {
  protected:
    RunOptions Options() const {
        RunOptions options;
        options.dataFolder = folder_.path();
        options.assetFolder = scenes::ShippedAssetFolder();
        options.mode = 0;
        options.maxSeconds = 40.0;
        options.autopilotSpeed = 60.0;  // below the traffic's speed: the driver gives up at the limit
        options.framesPerSecond = kFramesPerSecond;
        options.seed = 1;
        return options;
    }

    // A session on the scripted network, answering as `behaviour` says, with the given stages.
    Seen Play(NetworkBehaviour behaviour,
              const std::function<void(const RunOptions&, Session&, SessionNetwork&)>& stages) {
        Seen seen;
        SessionNetwork* network = nullptr;
        SessionProbe* probe = nullptr;
        const auto sdks = [&](platform::Engine& engine, const std::filesystem::path& folder) {
            platform::ScriptedAdNetwork& scripted = platform::InstallAdSdk<platform::ScriptedAdNetwork>();
            network = &engine.AddSystem<SessionNetwork>(scripted, behaviour);
            probe = &engine.AddSystem<SessionProbe>(*network);
            platform::InstallAnalytics({folder / "analytics.jsonl", {}});
        };
        seen.record = HeadlessRace(Options(), sdks).Run([&](const RunOptions& options, Session& session) {
            stages(options, session, *network);
            seen.shows = network->shows();
            seen.impressions = network->impressions();
            seen.raceSecondsBehindAds = probe->raceSecondsBehindAds;
            seen.metresBehindAds = probe->metresBehindAds;
            seen.unlike = probe->unlike;
        });
        return seen;
    }

    int Stored(const char* key) const {
        return platform::PreferenceStore::OpenFile(folder_.path() / "preferences.db")->GetInt(key, 0);
    }

    test_support::TempFolder folder_;
    platform::LogCapture log;
};

std::string Story(const std::vector<NetworkShow>& shows) {
    std::string text;
    for (const NetworkShow& show : shows) {
        text += fmt::format("  {} '{}' asked at {:.2f} s, displayed at {:.2f} s, ended at {:.2f} s\n",
                            platform::ToString(show.format), show.placement, show.requestedAt,
                            show.displayedAt, show.endedAt);
    }
    return text;
}

void ExpectEveryAdEndsInItsBoundsAndNoTwoAtOnce(const std::vector<NetworkShow>& shows) {
    // Watchdogs are looked at once a frame, and a report from another thread arrives a frame late.
    const double slack = 2.0 / kFramesPerSecond + 1e-6;
    for (const NetworkShow& show : shows) {
        SCOPED_TRACE(fmt::format("{} '{}' asked at {:.2f} s", platform::ToString(show.format), show.placement,
                                 show.requestedAt));
        ASSERT_GE(show.endedAt, 0.0) << "never ended";
        if (show.displayedAt < 0.0) {
            EXPECT_LE(show.endedAt - show.requestedAt, kDisplayBound + slack) << "not displayed in time";
        } else {
            EXPECT_LE(show.endedAt - show.displayedAt, kCloseBound + slack) << "not closed in time";
        }
    }
    for (std::size_t a = 0; a < shows.size(); ++a) {
        for (std::size_t b = a + 1; b < shows.size(); ++b) {
            if (shows[a].displayedAt < 0.0 || shows[b].displayedAt < 0.0) continue;
            EXPECT_TRUE(shows[a].endedAt <= shows[b].displayedAt || shows[b].endedAt <= shows[a].displayedAt)
                << "'" << shows[a].placement << "' and '" << shows[b].placement << "' on the screen at once";
        }
    }
}

bool Displayed(const std::vector<NetworkShow>& shows, std::size_t from, const std::string& placement) {
    return std::any_of(
        shows.begin() + static_cast<std::ptrdiff_t>(std::min(from, shows.size())), shows.end(),
        [&](const NetworkShow& show) { return show.placement == placement && show.displayedAt >= 0.0; });
}

// A whole session, boot to race to main menu and back to a second race, while the network behaves as
// the row says in the boot and the first race (with a trip away from the game in it, so that a return ad
// may show) and fills from the second race on; then the game is started again on the same data.
TEST_P(SessionTableTest, EveryAdEndsInItsBoundAndTheGameGoesOnAsThePlayerLeftIt) {
    // A returning player: the start-up ad was once seen to its end, so return ads may show.
    platform::PreferenceStore::OpenFile(folder_.path() / "preferences.db")
        ->SetInt(game::AppStartInterstitial::AppStartShownOnceKey, 1);
    std::size_t showsOfTheFirstRace = 0;
    int racesBack = 0;
    const Seen run =
        Play(GetParam().behaviour, [&](const RunOptions& options, Session& session, SessionNetwork& network) {
            if (!HeadlessRace::Boot(options, session)) return;
            // One trip away during the first race (which starts some 5 s after the main menu opens: no ad
            // comes in the garage before it), after the ad service's first 30 s without return ads.
            const double now = session.engine().Clock().realtimeSinceStartup;
            session.frontEnd().PlanTrip({std::max(now + 12.0, 35.0), 3.0});
            if (!HeadlessRace::Race(options, session)) return;
            ++racesBack;
            showsOfTheFirstRace = network.shows().size();
            network.Behave(NetworkBehaviour::Fills);
            if (HeadlessRace::Race(options, session)) ++racesBack;
        });
    SCOPED_TRACE(HeadlessRace::Describe(run.record) + Story(run.shows));
    ASSERT_TRUE(run.record.bootFinished);
    EXPECT_EQ(racesBack, 2) << "both races came back to the main menu";
    EXPECT_TRUE(run.record.backgroundTrip) << "the first race had its trip away";
    ExpectEveryAdEndsInItsBoundsAndNoTwoAtOnce(run.shows);
    EXPECT_EQ(run.raceSecondsBehindAds, 0.0) << "the race went on behind an ad";
    EXPECT_EQ(run.metresBehindAds, 0.0) << "the car drove on behind an ad";
    EXPECT_TRUE(run.unlike.empty()) << fmt::format("{}", fmt::join(run.unlike, "\n"));
    EXPECT_EQ(Stored(kInternalAdFlow), 0);
    EXPECT_TRUE(Displayed(run.shows, showsOfTheFirstRace, game::CrashedController::kPlacement))
        << "the second race's crash ad shows";

    // Started again, on a network that fills: the start-up ad shows, and nothing was left marked.
    const Seen restart =
        Play(NetworkBehaviour::Fills, [](const RunOptions& options, Session& session, SessionNetwork&) {
            if (HeadlessRace::Boot(options, session)) HeadlessRace::Race(options, session);
        });
    SCOPED_TRACE(HeadlessRace::Describe(restart.record) + Story(restart.shows));
    EXPECT_TRUE(restart.record.finished);
    ExpectEveryAdEndsInItsBoundsAndNoTwoAtOnce(restart.shows);
    EXPECT_TRUE(restart.unlike.empty()) << fmt::format("{}", fmt::join(restart.unlike, "\n"));
    EXPECT_TRUE(Displayed(restart.shows, 0, "AppStart"));
    EXPECT_EQ(Stored(kInternalAdFlow), 0);
    // Every impression the network reported has its line in the data folder's event log.
    EXPECT_EQ(platform::Analytics::ReadEventLog(folder_.path() / "analytics.jsonl").size(),
              static_cast<std::size_t>(run.impressions + restart.impressions));
}

const Row kRows[] = {
    {"Fills", NetworkBehaviour::Fills},
    {"Fails", NetworkBehaviour::Fails},
    {"NeverAnswers", NetworkBehaviour::NeverAnswers},
    {"NeverCloses", NetworkBehaviour::NeverCloses},
    {"ClosesLate", NetworkBehaviour::ClosesLate},
    {"ReportsTwice", NetworkBehaviour::ReportsTwice},
    {"NeverDisplays", NetworkBehaviour::NeverDisplays},
    {"ReportsFromAnotherThread", NetworkBehaviour::ReportsFromAnotherThread},
    {"InvalidText", NetworkBehaviour::InvalidText},
};

INSTANTIATE_TEST_SUITE_P(EachNetworkBehaviour, SessionTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace app
