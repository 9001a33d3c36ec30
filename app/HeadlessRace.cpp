/*
 * Drives one whole game session without a window and turns what it saw into a text report. Run
 * builds the engine, subscribes to the race and ad events, then lets the boot visit, the garage
 * visit and the race loop advance frames in that order, each one starting only if the one before
 * succeeded. The event handlers and the loop share Run's local variables: the handlers note when
 * the race started and ended, and the loop reads those marks to press buttons and to decide when
 * to stop. Describe works from the finished summary alone, where empty or negative fields stand
 * for things that did not happen.
 */
#include "app/HeadlessRace.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "ads/QX_INIT.h"
#include "app/BootVisit.h"
#include "app/FrameLoop.h"
#include "app/GarageVisit.h"
#include "game/StoredConsent.h"
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/SandboxAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/frontend/HeadlessFrontEnd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "race/CrashedController.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "scenes/AdPlacements.h"
#include "scenes/GameSetup.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace app {
namespace {

// Indexed by the numeric value of the session's mode, so the order must stay that of the mode
// enum. A mode added there needs a name here too, or the lookup after the race would read past the
// end.
constexpr std::array<const char*, 4> kModeNames = {"one-way", "two-way", "time attack", "bomb"};
constexpr double kCountdown = 4.0;    // game seconds from the scene load to the start
constexpr double kFinishDelay = 2.0;  // real seconds from the crash button to the end menu
constexpr double kMargin = 10.0;      // seconds beyond either budget before the runner stops waiting
constexpr double kInterstitialWatchdogs = 132.0;  // real seconds before an interstitial's watchdogs end it
constexpr double kRewardedVideoSeconds = 20.0;    // the longest the driver watches the 3x offer's video

// The driver presses the crash screen's button; false while no crash screen is up.
bool PressCrashButton() {
    // Looked up afresh on every call, because the screen may not be up yet in the frame the run
    // ended. The race loop repeats the call until it returns true and then stops, so the button is
    // clicked once.
    const game::CrashedController* screen = platform::FindObjectOfType<game::CrashedController>();
    platform::Button* button =
        screen != nullptr ? screen->GetComponentInChildren<platform::Button>() : nullptr;
    if (button == nullptr) return false;
    button->Click();
    return true;
}

// The driver takes the results panel's 3x offer with whichever of its buttons is on screen; false while
// none is.
bool PressTripleCoins() {
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    if (panel == nullptr) return false;
    // The first offer that is set, active in the hierarchy and has a button wins, so at most one
    // click happens per call. Hidden offers are passed over, as a player could not press them.
    for (const platform::Ref<platform::GameObject>& offer : {panel->Reward3X, panel->Reward3X_2}) {
        platform::Button* button =
            offer && offer->activeInHierarchy() ? offer->GetComponent<platform::Button>() : nullptr;
        if (button != nullptr) {
            button->Click();
            return true;
        }
    }
    return false;
}

// The paid total has counted up to the tripled earnings.
bool TripledTotalShown() {
    // Compares the two labels as text, so a total still counting at "450" against "1350" gives
    // false until both read the same. A missing panel or label gives true, so that the wait cannot
    // hang on something that is gone. The race loop also asks for a changed coin balance, so
    // missing labels alone do not end the watch before the payment.
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    return panel == nullptr || !panel->totalMoney || !panel->subTotalMoney ||
           panel->totalMoney->text() == panel->subTotalMoney->text();
}

// What the results panel shows, as the player reads it.
ResultsLabels ReadResults() {
    // Without a panel all labels stay empty strings, and a single missing label leaves just its
    // own field empty, so the report can be printed in either case.
    ResultsLabels labels;
    const game::TZ_UIGameOverPanel* panel = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    if (panel == nullptr) return labels;
    auto text = [](const platform::Ref<platform::Text>& label) {
        return label ? label->text() : std::string();
    };
    labels.score = text(panel->totalScore);
    labels.distance = text(panel->totalDistance);
    labels.nearMisses = text(panel->totalNearMiss);
    labels.highSpeed = text(panel->totalOverspeed);
    labels.oppositeDirection = text(panel->totalOppositeDirection);
    labels.earnings = text(panel->totalMoney);
    return labels;
}

// The switch has no default, so a compiler that checks enum switches can point out a new RunEnd
// value without a text. The last return covers a value outside the enumerators.
const char* Ending(game::RunEnd reason) {
    switch (reason) {
        case game::RunEnd::None:
            return "no ending";
        case game::RunEnd::Crash:
            return "crash";
        case game::RunEnd::TimeUp:
            return "time out";
        case game::RunEnd::Bomb:
            return "bomb";
        case game::RunEnd::GivenUp:
            return "time limit";
    }
    return "no ending";
}

}  // namespace

HeadlessRace::HeadlessRace(RunOptions options) : options_(std::move(options)) {}

RaceSummary HeadlessRace::Run() {
    // The engine's event handlers below write these; they must outlive the engine.
    RaceSummary summary;
    // Set by the death handler and read by the race loop, where it switches the time budget from
    // game time to unscaled time and stops the sampling of speed and banners.
    bool died = false;
    bool crashButtonPressed = false;
    // Holds the balance from just before the offer was pressed. Having a value also means "taken",
    // which keeps the loop from pressing the offer twice and adds the video's time to the finish
    // budget.
    std::optional<int> coinsBeforeTriple;  // set when the 3x offer was taken
    double tripleTakenAt = 0.0;            // unscaled time
    // Negative until the race starts. The loop tests for this, so neither the top speed nor the
    // time limit counts during the countdown.
    double startedAt = -1.0;
    double diedAt = 0.0;  // unscaled time

    // Without --seed every launch draws its own traffic, paint and boosters; the summary names the
    // seed, so that any run can be driven again.
    summary.seed = options_.LaunchSeed();
    platform::Engine engine({platform::PreferenceStore::OpenFile(options_.dataFolder / "preferences.db"),
                             options_.assetFolder, summary.seed});
    scenes::SetUpGame(engine);
    scenes::InstallSandboxSdks(engine, options_.dataFolder);
    // Fetched after the sandbox SDKs are installed and dereferenced in every frame of the race
    // loop before the run ends, so the network must be registered by this point.
    const auto* adNetwork = engine.GetSystem<platform::SandboxAdNetwork>();

    // The garage makes the choices of car, mode and scene.
    platform::PreferenceStore& store = platform::Preferences();
    // A choice on the command line that cannot work stops the run before anything is stored.
    if (!options_.CheckChoices(summary.refused)) return summary;
    // Added before the boot, so the coins are already in the balance when the garage visit reads
    // it and chooses a car.
    if (options_.grantCoins > 0) game::TZ_API::AddCurrency(options_.grantCoins);

    const auto autopilotSpeed = static_cast<float>(options_.autopilotSpeed);
    // Subscribed before the first frame, so the player is caught whenever the race scene spawns
    // it. The speed is captured by value and the handler depends on no local of Run.
    game::TZ_GamePlayHandler::OnPlayerSpawned().Subscribe([autopilotSpeed](game::TZ_PlayerHandler& player) {
        scenes::EngageAutopilot(player, autopilotSpeed);
    });
    // Stamps each stage with the game clock at the moment of the call, so the list is in the order
    // things happened and Describe can print it without sorting.
    const auto stage = [&](std::string what) {
        summary.stages.push_back({std::move(what), engine.Clock().gameTime});
    };
    game::TZ_GamePlayHandler::OnRaceStarted().Subscribe([&] {
        startedAt = engine.Clock().gameTime;
        stage("race started");
    });
    // Two clocks are read here on purpose: the length of the run is game time, while the wait for
    // the end menu is measured from diedAt in unscaled time. A race started at 30.0 and ended at
    // 82.5 on the game clock gives 52.5 race seconds.
    game::TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [&](game::TZ_PlayerHandler&, const game::TZ_GamePlayHandler::Money& money) {
            died = true;
            stage("run ended");
            diedAt = engine.Clock().unscaledTime;
            summary.money = money;
            summary.raceSeconds = engine.Clock().gameTime - startedAt;
        });

    // Every interstitial the game shows, from the start-up one on.
    platform::Ref<game::AdvoraAdsService> watchedAds;
    const auto realTime = [&engine] { return engine.Clock().realtimeSinceStartup; };
    // Serves both the closed and the display-failed event. A negative endedAt marks an entry as
    // still open; an event without a placement ends every open entry, one with a placement only
    // the open entries of that name. Entries already ended keep their first time.
    const auto interstitialEnded = [&](const platform::AdInfo& info) {
        for (RaceSummary::Interstitial& shown : summary.interstitials) {
            if (shown.endedAt < 0.0 && (info.placement.empty() || info.placement == shown.placement)) {
                shown.endedAt = realTime();
                stage(fmt::format("interstitial '{}' closed", shown.placement));
            }
        }
    };
    const auto watchAds = [&] {
        // The ad service may not exist yet in the first frames, so this is tried after every frame
        // until an instance is found. Once watchedAds is set the block is skipped; subscribing
        // again would list each interstitial twice.
        if (game::AdvoraAdsService* ads = game::AdvoraAdsService::Instance(); ads != nullptr && !watchedAds) {
            watchedAds = ads;
            ads->InterstitialDisplayed.Subscribe([&](const platform::AdInfo& info) {
                // The -1.0 leaves the entry open. The race loop waits on open entries, and
                // Describe prints one that stays open as never closed.
                summary.interstitials.push_back({info.placement, realTime(), -1.0});
                stage(fmt::format("interstitial '{}' displayed", info.placement));
            });
            ads->InterstitialClosed.Subscribe(interstitialEnded);
            ads->InterstitialDisplayFailed.Subscribe(
                [&](const platform::AdInfo& info, const platform::AdError&) { interstitialEnded(info); });
        }
        if (const game::AppOpenReturnAdsManager* returnAds = game::AppOpenReturnAdsManager::Instance()) {
            // The cover is sampled frame by frame and may be gone by the end, so the flag is
            // accumulated and never reset.
            summary.coverShown |= returnAds->BlackoutShown();
        }
    };

    platform::HeadlessFrontEnd frontEnd(options_.framesPerSecond, options_.realTime, options_.backgroundTrip);
    double delta = frontEnd.frameDelta();
    // One frame, in fixed order: input, simulation with the previous frame's delta, then Present,
    // which returns the delta for the next frame. Ads are looked at last, so they reflect the
    // frame just run. The boot and garage visits advance the game through this same function, so
    // delta carries over between them.
    const auto step = [&] {
        frontEnd.ProcessInput();
        engine.Step(delta);
        delta = frontEnd.Present();
        watchAds();
    };

    // The game starts at boot, which opens the garage, which starts the race.
    summary.bootFinished = BootVisit(options_, step, stage).Visit(frontEnd.frameDelta());
    // A failed boot still saves, since coins granted before it may already have changed the store.
    // The save is attempted first and counts as saved only when the store is backed by a file.
    if (!summary.bootFinished) {
        summary.saved = engine.SavePreferences() && !store.IsInMemory();
        return summary;
    }
    step();
    stage("garage visit");
    GarageVisit garage(options_, step);
    // A reference into the garage object, whose report can still grow on the way back from the
    // race. Here it is copied only when no race opened; otherwise the copy waits until after the
    // return.
    const GarageReport& visit = garage.Visit();
    summary.scene = visit.raceScene;
    if (!visit.raceStarted) {
        summary.garage = visit;
        summary.saved = engine.SavePreferences() && !store.IsInMemory();
        return summary;
    }
    stage("race scene opened");

    // The budget counts the clocks the race runs on, not frames: the engine caps a frame's game time, so
    // at a low frame rate a frame is worth less game time than its length. Up to the end of the run: the
    // countdown, the run up to the limit and a margin, in game time; then the finish in real time.
    const double runBudget = engine.Clock().gameTime + options_.maxSeconds + kCountdown + kMargin;
    // The callback runs per frame and returns whether to go on. With a limit of 60 s and the race
    // scene opened at game time 30, the run may last until 30 + 60 + 4 + 10 = 104 before the
    // runner gives up waiting for an ending.
    RunFrames(engine, frontEnd, delta, [&] {
        watchAds();
        // Tried again in each frame after the run ended until it succeeds. The 3x offer below
        // depends on this flag, so the crash screen is always dealt with first.
        if (died && !crashButtonPressed) crashButtonPressed = PressCrashButton();
        if (options_.rewardedVideos && crashButtonPressed && !coinsBeforeTriple) {
            // Read before the press, so coins paid within the click itself would still show up as
            // a difference. When no offer is on screen the value is dropped and read again in the
            // next frame.
            const int coins = game::TZ_API::GetCurrency();
            if (PressTripleCoins()) {
                coinsBeforeTriple = coins;
                tripleTakenAt = engine.Clock().unscaledTime;
            }
        }
        // The offer's video is watched until it paid and the paid total has counted up.
        const bool watchingTriple =
            coinsBeforeTriple &&
            (game::TZ_API::GetCurrency() == *coinsBeforeTriple || !TripledTotalShown()) &&
            engine.Clock().unscaledTime - tripleTakenAt < kRewardedVideoSeconds;
        if (!died) summary.bannerShown |= adNetwork->BannersOnScreen() > 0;
        game::TZ_GamePlayHandler* session = game::TZ_GamePlayHandler::Instance();
        // The summary flag makes this fire once, although the phase stays visible to later frames;
        // otherwise each of them would add another "end menu" stage.
        if (session != nullptr && session->Phase() == game::RacePhase::Finished && !summary.finished) {
            summary.finished = true;
            stage("end menu");
        }
        if (!died && session != nullptr && session->player && startedAt >= 0.0)
            summary.topSpeed = std::max(summary.topSpeed, session->player->speed);
        // Ends a run that outlives the limit through the same GameOver call the session uses for
        // endings, with its own reason. The limit counts from the race start, so the countdown
        // takes nothing from it.
        if (!died && session != nullptr && session->player && startedAt >= 0.0 &&
            engine.Clock().gameTime - startedAt >= options_.maxSeconds) {
            session->player->GameOver(game::RunEnd::GivenUp);
        }
        // An interstitial still on screen at the end menu is watched until it closes.
        const bool adOnScreen =
            std::any_of(summary.interstitials.begin(), summary.interstitials.end(),
                        [](const RaceSummary::Interstitial& shown) { return shown.endedAt < 0.0; });
        // After the run, the finish counts real time, and an interstitial up at the end as long as its
        // watchdogs may keep it.
        const platform::FrameClock& clock = engine.Clock();
        // Worked out anew in each frame, as its parts come and go. The plain finish allows 2 + 10
        // = 12 s; an open interstitial raises that to 144 s, a taken 3x offer to 32 s, and both
        // together to 164 s.
        const double finishBudget = kFinishDelay + kMargin + (adOnScreen ? kInterstitialWatchdogs : 0.0) +
                                    (coinsBeforeTriple ? kRewardedVideoSeconds : 0.0);
        const bool inBudget = died ? clock.unscaledTime - diedAt < finishBudget : clock.gameTime < runBudget;
        // Reaching the end menu is not enough to stop: an open interstitial or an unpaid video
        // keeps the loop going, though never beyond the budget.
        return inBudget && !(summary.finished && !adOnScreen && !watchingTriple);
    });

    // Session, player and results panel are read here, before the return to the main menu leaves
    // the race scene they belong to.
    if (game::TZ_GamePlayHandler* session = game::TZ_GamePlayHandler::Instance()) {
        summary.mode = kModeNames[static_cast<std::size_t>(session->mode)];
        const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
        if (catalogue != nullptr && session->selectedCarIndex < static_cast<int>(catalogue->cars.size())) {
            summary.car = catalogue->cars[static_cast<std::size_t>(session->selectedCarIndex)].vehicleName;
        }
        if (const game::TZ_PlayerHandler* player = session->player.Get()) {
            summary.ending = Ending(session->EndReason());
            summary.score = player->score;
            summary.distance = player->distance;
            summary.nearMisses = player->nearMisses;
        }
        summary.bestScore = store.GetInt(game::TZ_GamePlayHandler::ScoreKey(session->mode), 0);
        summary.results = ReadResults();
    }
    // The payment is the difference in balance, taken before the return to the main menu so that
    // nothing paid there is counted. Zero means the offer was pressed but brought no coins.
    if (coinsBeforeTriple) summary.tripleCoinsPaid = game::TZ_API::GetCurrency() - *coinsBeforeTriple;
    if (summary.finished && garage.ReturnFromRace()) stage("back in the main menu");
    // Copied after ReturnFromRace, so that what the way back added to the report is included.
    summary.garage = garage.report();
    summary.backgroundTrip = frontEnd.takenTrip();
    if (const game::AppOpenReturnAdsManager* returnAds = game::AppOpenReturnAdsManager::Instance();
        returnAds != nullptr && summary.backgroundTrip) {
        // The placement alone is not enough; the ad must also have been displayed at or after the
        // return. With a return at 40.0 s, one shown at 40.5 s counts and one shown at 12.0 s does
        // not.
        summary.returnAdShown =
            std::any_of(summary.interstitials.begin(), summary.interstitials.end(),
                        [&](const RaceSummary::Interstitial& shown) {
                            return shown.placement == returnAds->placementName &&
                                   shown.displayedAt >= summary.backgroundTrip->returnedAt;
                        });
    }
    summary.coins = game::TZ_API::GetCurrency();
    const game::StoredConsent::Answer consent = game::StoredConsent::Read();
    summary.storedConsent = consent == game::StoredConsent::Answer::Granted    ? "accepted"
                            : consent == game::StoredConsent::Answer::Declined ? "declined"
                                                                               : "not answered";
    summary.gdprConsent = platform::AdSdk().gdprConsent();
    summary.ccpaOptOut = platform::AdSdk().ccpaOptOut();
    summary.bannerAfterCrash = adNetwork->BannersOnScreen() > 0;
    summary.paidImpressions = static_cast<int>(platform::AnalyticsSdk().recordedEvents().size());
    summary.saved = engine.SavePreferences() && !store.IsInMemory();
    return summary;
}

std::string HeadlessRace::Describe(const RaceSummary& summary) {
    std::string text = "Session (game time)\n";
    for (const RaceSummary::Stage& stage : summary.stages)
        text += fmt::format("  {:7.1f} s  {}\n", stage.gameTime, stage.what);
    // The texts below would describe a garage and a race that were not reached, so the report ends
    // after the stages.
    if (!summary.bootFinished) return text + "The boot did not reach the main menu.\n";
    const auto flag = [](std::optional<bool> value) { return value ? (*value ? "on" : "off") : "unset"; };
    text += fmt::format("  consent    {}; the ad SDK has GDPR consent {}, CCPA opt-out {}\n",
                        summary.storedConsent, flag(summary.gdprConsent), flag(summary.ccpaOptOut));
    const GarageReport& garage = summary.garage;
    text += "Garage\n";
    for (const std::string& step : garage.steps) text += "  " + step + "\n";
    text +=
        fmt::format("  best scores  one-way {}, two-way {}, time attack {}, bomb {}\n", garage.bestScores[0],
                    garage.bestScores[1], garage.bestScores[2], garage.bestScores[3]);
    // The mode is filled in only after the race loop, so an empty one tells that there are no race
    // figures to print.
    if (summary.mode.empty())
        return text + fmt::format("No race ran: no race scene '{}' opened.\n", summary.scene);
    const auto& money = summary.money;
    // The arguments must follow the placeholders one by one; two swapped numbers of the same type
    // would still compile and print under the wrong label. The money array is read in the order
    // distance, near misses, high speed, opposite direction.
    text += fmt::format(
        "Race in {}: {} mode, {}\n"
        "  {} after {:.1f} s{}\n"
        "  score        {} (best {})\n"
        "  distance     {:.2f} km\n"
        "  near misses  {}\n"
        "  top speed    {:.0f} km/h\n"
        "  money        distance {} + near misses {} + high speed {} + opposite direction {} = {}\n"
        "  coins        {}\n"
        "  ads          top banner {}, {} at the end; {} paid impressions\n"
        "  results panel: score {}, distance {} km, near misses {}, high speed {} s, opposite direction {} "
        "s, "
        "earned {}\n"
        "  seed         {}\n",
        summary.scene, summary.mode, summary.car, summary.ending, summary.raceSeconds,
        summary.finished ? "" : " (the race did not reach its end menu)",
        platform::Saturate<int>(summary.score), summary.bestScore, summary.distance, summary.nearMisses,
        summary.topSpeed, money[0], money[1], money[2], money[3], game::TotalOf(money), summary.coins,
        summary.bannerShown ? "shown" : "not shown",
        summary.bannerAfterCrash ? "a banner still up" : "no banner", summary.paidImpressions,
        summary.results.score, summary.results.distance, summary.results.nearMisses,
        summary.results.highSpeed, summary.results.oppositeDirection, summary.results.earnings, summary.seed);
    for (const RaceSummary::Interstitial& shown : summary.interstitials) {
        text += fmt::format("  interstitial '{}' displayed at {:.1f} s of real time, {}\n", shown.placement,
                            shown.displayedAt,
                            shown.endedAt < 0.0 ? std::string("never closed")
                                                : fmt::format("closed at {:.1f} s", shown.endedAt));
    }
    if (summary.tripleCoinsPaid) {
        // Three outcomes are kept apart: no value prints nothing because the offer was not taken,
        // a positive value prints the gain, and anything else says the video paid nothing.
        text += *summary.tripleCoinsPaid > 0
                    ? fmt::format("  results 3x: watched the rewarded video, +{} coins\n",
                                  *summary.tripleCoinsPaid)
                    : std::string("  results 3x: the rewarded video paid nothing\n");
    }
    if (summary.backgroundTrip) {
        text += fmt::format("  background   left at {:.1f} s, back at {:.1f} s of real time; {}, {}\n",
                            summary.backgroundTrip->leftAt, summary.backgroundTrip->returnedAt,
                            summary.coverShown ? "the black cover showed" : "no black cover",
                            summary.returnAdShown ? "then the return ad" : "no return ad");
    }
    return text;
}

}  // namespace app
