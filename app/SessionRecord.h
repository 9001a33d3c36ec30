#pragma once

#include "app/GarageVisit.h"
#include "game/RaceTypes.h"
#include "platform/frontend/HeadlessFrontEnd.h"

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

// A full-screen ad the game showed: its placement and when it was displayed and ended (real time; -1
// while it has not ended). It ends with its close or display failure, or when the game gives up on it.
struct ShownAd {
    std::string placement;
    double displayedAt = -1.0;
    double endedAt = -1.0;
    bool givenUp = false;  // it left the screen without its close: a watchdog or its flow's end let it go
};

// What one session came to, from the boot back to the main menu, as the runner prints it. Each stage
// writes its part.
struct SessionRecord {
    std::string refused;        // why the session did not start (a choice that does not work), else empty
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
    game::Money money{};
    int bestScore = 0;
    int coins = 0;
    double raceSeconds = 0.0;  // game time from the start to the end of the run
    std::uint64_t seed = 0;    // of the run's random draws: --seed N drives the same run again
    ResultsLabels results;
    bool bannerShown = false;            // the top banner was on screen during the run
    bool bannerAfterCrash = false;       // a banner was still on screen at the end menu
    int paidImpressions = 0;             // ad revenue events sent to analytics
    std::vector<ShownAd> interstitials;  // from the start-up one on
    std::vector<ShownAd> rewardedVideos;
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
    std::string storedConsent;        // "accepted", "declined" or "not answered", at the end of the session
    std::optional<bool> gdprConsent;  // the ad SDK's privacy flags at the end of the session
    std::optional<bool> ccpaOptOut;
};

}  // namespace app
