/*
 * Plays one whole session on a freshly built engine and turns what happened into a printed
 * summary. Run makes a single SessionRecord, and the session, the visits and ReadTheEnd fill it by
 * reference as the stages go by. The engine and game come first, then the SDKs, then the check of
 * the choices, and the session opens after that. Once the stages are over and the session is
 * closed, the last facts are read and the preferences saved. Describe works from the finished
 * record alone, so it needs no engine.
 */
#include "app/HeadlessRace.h"

#include "ads/AppOpenReturnAdsManager.h"
#include "app/BootVisit.h"
#include "app/GarageVisit.h"
#include "app/RaceVisit.h"
#include "app/Session.h"
#include "game/StoredConsent.h"
#include "game/TZ_API.h"
#include "platform/ads/AdMediation.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/frontend/HeadlessFrontEnd.h"
#include "scenes/AdPlacements.h"
#include "scenes/GameSetup.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {
namespace {

// What the session leaves behind: the balance, the stored consent with the ad SDK's privacy flags, the
// trip away and the return ad after it, the impressions paid.
void ReadTheEnd(const platform::HeadlessFrontEnd& frontEnd, SessionRecord& record) {
    record.backgroundTrip = frontEnd.takenTrip();
    if (const game::AppOpenReturnAdsManager* returnAds = game::AppOpenReturnAdsManager::Instance();
        returnAds != nullptr && record.backgroundTrip) {
        // An interstitial counts as the return ad when it has the return ads' placement and was
        // displayed no earlier than the moment of return. With a return at 40.0 s, one displayed
        // at 38.2 s does not count and one at 41.5 s does. Without a trip the field keeps its
        // default.
        record.returnAdShown =
            std::any_of(record.interstitials.begin(), record.interstitials.end(), [&](const ShownAd& shown) {
                return shown.placement == returnAds->placementName &&
                       shown.displayedAt >= record.backgroundTrip->returnedAt;
            });
    }
    record.coins = game::TZ_API::GetCurrency();
    const game::StoredConsent::Answer consent = game::StoredConsent::Read();
    record.storedConsent = consent == game::StoredConsent::Answer::Granted    ? "accepted"
                           : consent == game::StoredConsent::Answer::Declined ? "declined"
                                                                              : "not answered";
    record.gdprConsent = platform::AdSdk().gdprConsent();
    record.ccpaOptOut = platform::AdSdk().ccpaOptOut();
    // The count is the number of events the analytics SDK holds, so it has to be read while the
    // engine's systems still exist.
    record.paidImpressions = static_cast<int>(platform::AnalyticsSdk().recordedEvents().size());
}

}  // namespace

// An empty installer is replaced here because Run calls installSdks_ without a test, and calling
// an empty std::function throws.
HeadlessRace::HeadlessRace(RunOptions options, SdkInstaller installSdks)
    : options_(std::move(options)),
      installSdks_(installSdks ? std::move(installSdks) : SdkInstaller(scenes::InstallSandboxSdks)) {}

bool HeadlessRace::Boot(const RunOptions& options, Session& session) {
    // The result goes through the record so that Describe can later tell a failed boot from a
    // session that went on.
    session.record().bootFinished = BootVisit(options, session).Visit();
    return session.record().bootFinished;
}

bool HeadlessRace::Race(const RunOptions& options, Session& session) {
    SessionRecord& record = session.record();
    // Both visits live until this function returns, so the race's event subscriptions cover the
    // garage, the race and the way back.
    GarageVisit garage(options, session);
    RaceVisit race(options, session);  // listening before the race scene opens
    session.Step();
    session.Note("garage visit");
    const GarageReport& visit = garage.Visit();
    // Copied before the test below, so that the summary can name the scene even when it did not
    // open.
    record.scene = visit.raceScene;
    if (!visit.raceStarted) return false;
    // Drive's result is not needed here: Finish checks for itself whether the run ended and reads
    // the race either way. It also sets record.finished, which decides whether the way back is
    // tried.
    race.Drive();
    race.Finish();
    if (!record.finished || !garage.ReturnFromRace()) return false;
    session.Note("back in the main menu");
    return true;
}

SessionRecord HeadlessRace::Run() {
    return Run([](const RunOptions& options, Session& session) {
        // A failed boot leaves no main menu to press on, so the race is skipped. Race's own result
        // is dropped because the record already holds it.
        if (Boot(options, session)) Race(options, session);
    });
}

SessionRecord HeadlessRace::Run(const Stages& stages) {
    SessionRecord record;
    // Without --seed every launch draws its own traffic, paint and boosters; the record names the seed,
    // so that any run can be driven again.
    record.seed = options_.LaunchSeed();
    platform::Engine engine({platform::PreferenceStore::OpenFile(options_.dataFolder / "preferences.db"),
                             options_.assetFolder, record.seed});
    scenes::SetUpGame(engine);
    installSdks_(engine, options_.dataFolder);
    // A choice on the command line that cannot work stops the session before anything is stored.
    if (!options_.CheckChoices(record.refused)) return record;
    // Added after the choices are accepted, so a refused run grants nothing, and before the
    // session opens, so the garage already finds the coins in the balance.
    if (options_.grantCoins > 0) game::TZ_API::AddCurrency(options_.grantCoins);

    // Declared outside the block below because ReadTheEnd still asks it for the trip after the
    // session is gone.
    platform::HeadlessFrontEnd frontEnd(options_.framesPerSecond, options_.realTime, options_.backgroundTrip);
    {
        // The inner block ends the session before the closing facts are read and the store is
        // written, so anything its destructor does comes first.
        Session session(engine, frontEnd, record);
        stages(options_, session);
    }
    ReadTheEnd(frontEnd, record);
    // The save is tried first. A store that lives in memory then still counts as not saved, since
    // its progress would vanish with the process.
    record.saved = engine.SavePreferences() && !engine.Preferences().IsInMemory();
    return record;
}

// The text grows in sections and returns early where a later section would have nothing to tell:
// after the stages when the boot failed, and after the garage when no race ran.
std::string HeadlessRace::Describe(const SessionRecord& record) {
    std::string text = "Session (game time)\n";
    for (const SessionRecord::Stage& stage : record.stages)
        text += fmt::format("  {:7.1f} s  {}\n", stage.gameTime, stage.what);
    if (!record.bootFinished) return text + "The boot did not reach the main menu.\n";
    // Keeps an unset flag apart from one that was set to false.
    const auto flag = [](std::optional<bool> value) { return value ? (*value ? "on" : "off") : "unset"; };
    text += fmt::format("  consent    {}; the ad SDK has GDPR consent {}, CCPA opt-out {}\n",
                        record.storedConsent, flag(record.gdprConsent), flag(record.ccpaOptOut));
    const GarageReport& garage = record.garage;
    text += "Garage\n";
    for (const std::string& step : garage.steps) text += "  " + step + "\n";
    text +=
        fmt::format("  best scores  one-way {}, two-way {}, time attack {}, bomb {}\n", garage.bestScores[0],
                    garage.bestScores[1], garage.bestScores[2], garage.bestScores[3]);
    // RaceVisit fills in the mode when it finds a race to read, so an empty mode stands for no
    // race.
    if (record.mode.empty())
        return text + fmt::format("No race ran: no race scene '{}' opened.\n", record.scene);
    const auto& money = record.money;
    // Arguments fill the braces by position, so a new field in the text needs its argument at the
    // same place in the list. The results panel's values are label texts printed as read, beside
    // the numbers taken from the game itself.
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
        record.scene, record.mode, record.car, record.ending, record.raceSeconds,
        record.finished ? "" : " (the race did not reach its end menu)",
        platform::Saturate<int>(record.score), record.bestScore, record.distance, record.nearMisses,
        record.topSpeed, money[0], money[1], money[2], money[3], game::TotalOf(money), record.coins,
        record.bannerShown ? "shown" : "not shown",
        record.bannerAfterCrash ? "a banner still up" : "no banner", record.paidImpressions,
        record.results.score, record.results.distance, record.results.nearMisses, record.results.highSpeed,
        record.results.oppositeDirection, record.results.earnings, record.seed);
    const auto shownAds = [&text](const char* kind, const std::vector<ShownAd>& ads) {
        for (const ShownAd& shown : ads) {
            // A negative end time marks an ad that was still open when the record closed. An ad
            // displayed at 12.34 and ended at 17.5 without being given up reads "displayed at 12.3
            // s of real time, closed at 17.5 s".
            text += fmt::format(
                "  {} '{}' displayed at {:.1f} s of real time, {}\n", kind, shown.placement,
                shown.displayedAt,
                shown.endedAt < 0.0
                    ? std::string("never closed")
                    : fmt::format("{} at {:.1f} s", shown.givenUp ? "given up" : "closed", shown.endedAt));
        }
    };
    shownAds("interstitial", record.interstitials);
    shownAds("rewarded video", record.rewardedVideos);
    // Unset means the offer was not taken and prints nothing. A value of 600 prints "+600 coins",
    // and 0 tells that the video was taken but paid nothing.
    if (record.tripleCoinsPaid) {
        text += *record.tripleCoinsPaid > 0
                    ? fmt::format("  results 3x: watched the rewarded video, +{} coins\n",
                                  *record.tripleCoinsPaid)
                    : std::string("  results 3x: the rewarded video paid nothing\n");
    }
    if (record.backgroundTrip) {
        text += fmt::format("  background   left at {:.1f} s, back at {:.1f} s of real time; {}, {}\n",
                            record.backgroundTrip->leftAt, record.backgroundTrip->returnedAt,
                            record.coverShown ? "the black cover showed" : "no black cover",
                            record.returnAdShown ? "then the return ad" : "no return ad");
    }
    return text;
}

}  // namespace app
