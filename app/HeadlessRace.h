#pragma once

#include "app/GarageVisit.h"
#include "app/RunOptions.h"
#include "race/TZ_GamePlayHandler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The results panel's labels at the end menu.
struct ResultsLabels {
    std::string score;
    std::string distance;
    std::string nearMisses;
    std::string highSpeed;
    std::string oppositeDirection;
    std::string earnings;
};

// What one race came to, as the runner prints it.
struct RaceSummary {
    std::string refused;        // why the race did not start (a choice that does not work), else empty
    bool bootFinished = false;  // the boot reached the main menu
    bool finished = false;      // the race reached its end menu and the score was stored
    bool saved = false;         // the progress reached the store's file
    std::string scene;
    std::string mode;
    std::string car;
    std::string ending;  // "crash", "time out", "bomb" or "time limit"
    float score = 0.0f;
    float distance = 0.0f;  // km
    int nearMisses = 0;
    float topSpeed = 0.0f;  // km/h, the highest speed of the run
    std::optional<platform::HeadlessFrontEnd::TakenTrip> backgroundTrip;  // when one was taken
    game::TZ_GamePlayHandler::Money money{};
    int bestScore = 0;
    int coins = 0;
    double raceSeconds = 0.0;  // game time from the start to the end of the run
    std::uint64_t seed = 0;    // of the run's random draws: --seed N drives the same run again
    ResultsLabels results;
    bool bannerShown = false;       // the top banner was on screen during the run
    bool bannerAfterCrash = false;  // a banner was still on screen at the end menu
    int paidImpressions = 0;        // ad revenue events sent to analytics
    // Each interstitial the game showed: its placement and when it was displayed and ended (real time).
    struct Interstitial {
        std::string placement;
        double displayedAt = -1.0;
        double endedAt = -1.0;
    };
    std::vector<Interstitial> interstitials;
    bool coverShown = false;     // the black cover over the game while it was away
    bool returnAdShown = false;  // the return-from-background interstitial showed after the trip
    // What the results panel's 3x video paid, when the offer was taken.
    std::optional<int> tripleCoinsPaid;
    GarageReport garage;
    // Each stage of the session, from the boot scene back to the main menu, with its game time.
    struct Stage {
        std::string what;
        double gameTime = 0.0;
    };
    std::vector<Stage> stages;
    std::string storedConsent;        // "accepted", "declined" or "not answered", at the end of the run
    std::optional<bool> gdprConsent;  // the ad SDK's privacy flags at the end of the run
    std::optional<bool> ccpaOptOut;
};

// The game's main job without a window: starts at boot (see BootVisit: consent, the start-up interstitial,
// the main menu behind the loading screen), goes through the garage as a player would (see GarageVisit),
// lets the autopilot drive the race it started through the countdown and the run until it
// ends, presses the crash screen's button, waits for the end menu, reports the result as the results
// panel shows it and goes back to the garage. Progress is kept in the store of the data folder.
class HeadlessRace {
  public:
    explicit HeadlessRace(RunOptions options);
    RaceSummary Run();

    static std::string Describe(const RaceSummary& summary);

  private:
    RunOptions options_;
};

}  // namespace app
