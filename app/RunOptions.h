#pragma once

#include "platform/frontend/HeadlessFrontEnd.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PreferenceStore;
}

namespace app {

// Settings of one run, read from the command line: in a window where a display exists, else (or with
// --headless) the headless run, which goes through the garage: car, mode and scene are what it chooses
// there, defaulting to the stored choices (car 0, one-way, the day scene on a first run).
struct RunOptions {
    // The frame rates a run accepts. Above the fastest a frame is far shorter than any display's and a
    // short session costs minutes of computing; at the slowest one frame already outlasts every wait of
    // the game, and slower still the real clock soon leaves the range the game's clocks hold.
    static constexpr double kSlowestFrameRate = 0.001;
    static constexpr double kFastestFrameRate = 1000.0;

    std::filesystem::path dataFolder;
    std::filesystem::path assetFolder;
    std::optional<int> car;  // the headless garage browses to it and buys it when the coins allow
    std::optional<int> mode;
    std::optional<std::string> scene;
    // Engine and speed upgrade levels (0..5) that the headless garage's shop raises the car to before the
    // race, as far as the coins go.
    std::optional<int> engineLevel;
    std::optional<int> speedLevel;
    std::optional<int> paint;       // the shop's paint (0..5) put on the car, bought when not owned
    int grantCoins = 0;             // a tester's grant added to the balance before the garage visit
    double autopilotSpeed = 170.0;  // km/h the autopilot aims for
    double maxSeconds = 300.0;      // game time after the start at which the driver gives up
    double framesPerSecond = 60.0;
    std::optional<std::uint64_t> seed;  // of the random draws; drawn from the clock when unset
    bool realTime = false;  // pace frames to the wall clock instead of simulating them back to back
    bool headless = false;  // the headless race even where a window could open
    // Headless: the garage watches the reward streak's video and the results panel's 3x offer is taken.
    bool rewardedVideos = false;
    bool acceptConsent = false;  // headless: the answer to the consent dialog when the boot asks
    std::optional<platform::BackgroundTrip> backgroundTrip;  // headless: one simulated trip away

    // Nullopt with a message in `error` for bad arguments; `help` is set for --help.
    static std::optional<RunOptions> Parse(const std::vector<std::string>& arguments, std::string& error,
                                           bool& help);
    static std::string Usage();

    // The given seed, else one from the clock that differs on every call.
    std::uint64_t LaunchSeed() const;
    // Whether the car and scene given on the command line can work (a car of the loaded catalogue, a race
    // scene); else false with a message in `error`. Checked before anything is stored, so one bad value
    // never spoils a later run.
    bool CheckChoices(std::string& error) const;
    // The car, mode and scene given on the command line become the stored choices (once checked).
    void StoreChoices(platform::PreferenceStore& store) const;
    // The scene to race: the stored choice when it is a race scene, else (with a warning) the day scene.
    static std::string SceneToRace(const platform::PreferenceStore& store);
};

}  // namespace app
