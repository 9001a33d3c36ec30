#pragma once

#include "app/RunOptions.h"
#include "platform/engine/Math.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace app {

class Session;

// What the runner did and saw in the garage, as it prints it.
struct GarageReport {
    bool raceStarted = false;               // the race scene opened from the garage
    int coins = 0;                          // the balance on the coin label when the visit began
    int dailyReward = 0;                    // coins the daily reward paid in this visit
    std::array<std::string, 4> bestScores;  // the mode panel's four labels, in mode order
    std::string car;                        // the car raced
    std::string raceScene;
    float loadingBar = 0.0f;  // the loading bar's last value before the race opened
    std::vector<std::string> steps;
    std::optional<int> coinsBack;  // the balance on the coin label once back from the race
    // What the main menu's reward streak video paid, when one was watched.
    std::optional<int> streakVideoCoins;
    // Each purchase in the garage with the coins it took off the balance label.
    struct Purchase {
        std::string item;
        int coinsTaken = 0;
    };
    std::vector<Purchase> purchases;
};

// The garage as a player goes through it, pressing the main menu's buttons where a finger lands on them
// (through the UI event system) and reading its labels: reads the balance, claims the daily reward when the
// popup offers it, browses to the chosen car and buys it when the coins allow (or meets the not-enough-money
// popup and takes an owned car; a car on display that is not owned is browsed past), upgrades it by the
// upgrades' price badges and paints it by a tap on the colour's tile, reads the best scores on the mode
// panel, picks mode and road, and starts the race behind the loading bar. Each purchase is reported with
// the coins it took. After the race it goes back to the main menu through the end menu and reads the new
// balance.
// With rewarded videos asked for, it watches the reward streak's video after the daily reward. A player
// waits for an ad or a staged interstitial to end before pressing on; every wait is bounded by the game's
// own (see GameBounds). What it does and sees goes to the session's record.
class GarageVisit {
  public:
    GarageVisit(const RunOptions& options, Session& session);

    // From the open main menu up to the frame in which the race scene opened.
    GarageReport& Visit();
    // From the race's end menu back to the garage; false when the way back failed.
    bool ReturnFromRace();

    const GarageReport& report() const { return report_; }

  private:
    // Presses the button at `path` under the main menu's canvas at `at` (fractions of its rectangle from
    // the lower left), once it can be pressed and nothing lies over it there.
    bool Press(const std::string& path, platform::Vec2 at = {0.5f, 0.5f});
    bool PressAt(const platform::GameObject& target, const std::string& what, platform::Vec2 point);
    // A shop tile's face: the middle of the tile above its price strip.
    bool PressFace(const std::string& tile);
    int Balance() const;
    void Bought(std::string item, int before);
    bool Shown(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    void Note(std::string step);
    std::string ShownCar() const;
    bool ShownCarOwned() const;
    bool BrowseTo(const std::string& vehicleName);
    // Browses on from a car that is not owned to the next one that is.
    void BrowseToOwnedCar();
    void ClaimDailyReward();
    void WatchStreakVideo();
    void ChooseCar();
    void Customise();
    void Upgrade(const char* row, int level);
    void Paint(int paint);
    void StartRace();

    const RunOptions& options_;
    Session& session_;
    GarageReport& report_;
};

}  // namespace app
