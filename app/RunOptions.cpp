/*
 * Turns the command line into the settings of one run and passes the player's choices on to the
 * preference store. Parse walks the arguments once and checks each value by itself; the scene's
 * name and the car's upper bound, which depends on the loaded catalogue, wait for CheckChoices.
 * The order matters: Parse, then CheckChoices once the catalogue exists, then StoreChoices, which
 * writes without checking. SceneToRace later reads back the scene key that StoreChoices writes, so
 * both must use the same key name. LaunchSeed stands apart and keeps a counter for the whole
 * process.
 */
#include "app/RunOptions.h"

#include "game/TZ_PlayerCars.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/RaceScenario.h"
#include "scenes/RaceScene.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// Tries the XDG data folder, then the home folder, then the folder the process was started in. A
// variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give the
// relative path "highway-racer". With only HOME=/home/u set, the result is
// /home/u/.local/share/highway-racer.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "highway-racer";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "highway-racer";
    }
    return std::filesystem::current_path() / "highway-racer-data";
}

// Accepts the text only when the whole of it is one number that fits T: "12" gives 12, while "",
// "12x", " 12" and "+12" give nullopt, as does a value too large for T. For double,
// std::from_chars also takes "nan" and "inf", so callers have to bound the result themselves.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so only the
    // end pointer tells "12x" from "12".
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsRaceScene(std::string_view name) {
    return name == scenes::kDayRaceScene || name == scenes::kNightRaceScene;
}

// A name's position is the mode number that gets stored, so reordering the names would change what
// an already stored choice means.
constexpr std::array<const char*, 4> kModeNames = {"one-way", "two-way", "time-attack", "bomb"};

// Tries the names first, then a plain number: "bomb" and "3" both give 3, while "4", "-1" and
// "Bomb" give nullopt.
std::optional<int> ParseMode(const std::string& text) {
    for (std::size_t index = 0; index < kModeNames.size(); ++index) {
        if (text == kModeNames[index]) return static_cast<int>(index);
    }
    const std::optional<int> number = ParseNumber<int>(text);
    // The bound repeats the size of kModeNames and has to grow with it, or a new mode could be
    // chosen by name but not by number.
    return number && *number >= 0 && *number < 4 ? number : std::nullopt;
}

// "AT:AWAY": when the trip starts and how long it lasts, in seconds of real time.
std::optional<platform::BackgroundTrip> ParseTrip(const std::string& text) {
    // Splits at the first colon: "10:5" is a trip at 10 s lasting 5 s. In "10:5:3" the second part
    // is "5:3", which ParseNumber refuses, so extra colons need no check here.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::optional<double> at = ParseNumber<double>(text.substr(0, colon));
    const std::optional<double> away = ParseNumber<double>(text.substr(colon + 1));
    // The ranges are written as what must hold and then negated, because each comparison with NaN
    // is false: "nan:5" fails here, where a test for at < 0 would let it through. A start of 0 is
    // allowed, a stay of 0 is not.
    if (!at || !away || !(*at >= 0.0 && *at <= 1e6) || !(*away > 0.0 && *away <= 1e6)) return std::nullopt;
    return platform::BackgroundTrip{*at, *away};
}

}  // namespace

// The defaults and ranges in this text are typed by hand, so a change to the initialisers in
// RunOptions or to the limits in Parse has to be repeated here.
std::string RunOptions::Usage() {
    return "usage: highway_racer [options]\n"
           "The game starts at boot: the consent dialog when it asks, the start-up ad, then the garage.\n"
           "Headless, the runner goes through it as a player would: it answers the dialog, buys and tunes\n"
           "the car as far as the coins go, races, and comes back to the garage.\n"
           "  --consent ANSWER   headless: accept or decline in the consent dialog (default decline)\n"
           "  --car N            catalogue index of the car (default: the stored choice, else 0); headless,\n"
           "                     the garage buys it when it is not owned and the coins allow\n"
           "  --mode MODE        one-way, two-way, time-attack or bomb (or 0..3; default: stored, else "
           "one-way)\n"
           "  --scene NAME       race scene, HighwayDay or HighwayNight (default: stored, else HighwayDay)\n"
           "  --engine-level N   engine upgrade level (0..5): bought in the garage's shop headless, raised\n"
           "                     before the garage opens in the window\n"
           "  --speed-level N    speed upgrade level (0..5), as the engine level\n"
           "  --paint N          headless: put the shop's paint N (0..5) on the car, buying it when not "
           "owned\n"
           "  --grant-coins N    add N coins to the balance before the garage opens (for testing)\n"
           "  --autopilot-speed N  km/h the autopilot aims for (default 170)\n"
           "  --max-seconds N    game seconds after the start at which the driver gives up (default 300)\n"
           "  --data-folder DIR  where the preference store lives (default: the user's data folder)\n"
           "  --assets DIR       the JSON data assets (default: the source tree's assets/)\n"
           "  --fps N            frames per second, from 0.001 to 1000 (default 60); a frame moves the\n"
           "                     game on by at most a third of a second, however long it is\n"
           "  --seed N           seed of the random draws, to drive a run again (default: from the clock)\n"
           "  --real-time        pace frames to the wall clock instead of simulating them\n"
           "  --headless         race headless (the autopilot drives) even where a window could open\n"
           "  --rewarded-videos  headless: watch the reward streak's video in the garage and take the\n"
           "                     results panel's 3x offer\n"
           "  --background-trip AT:AWAY  headless: at AT seconds of real time, go to the background for\n"
           "                     AWAY seconds of real time and come back (a player switching apps)\n"
           "exit status: 0 the run ended and its progress is saved, 1 the race did not reach its end menu,\n"
           "  2 a bad option, 3 the data folder is in use by another game or cannot be used, 4 the progress\n"
           "  could not be saved, 5 the windowed game (highway_racer_window, beside the game) cannot start\n";
}

// The caller must pass an empty `error`: the loop takes any text in it as a failure of the option
// just read. When an option is given twice, the later value wins. Help returns at once, so
// arguments after it are not looked at, but a bad one before it has already failed the parse.
std::optional<RunOptions> RunOptions::Parse(const std::vector<std::string>& arguments, std::string& error,
                                            bool& help) {
    RunOptions options;
    options.dataFolder = DefaultDataFolder();
    options.assetFolder = scenes::ShippedAssetFolder();
    help = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            help = true;
            return options;
        }
        // The options without a value are handled before the check for a missing value, so they
        // may stand last on the command line.
        if (argument == "--real-time" || argument == "--headless") {
            (argument == "--headless" ? options.headless : options.realTime) = true;
            continue;
        }
        if (argument == "--rewarded-videos") {
            options.rewardedVideos = true;
            continue;
        }
        // A last argument gets here whether it is a known option without its value or a word that
        // is no option at all, hence the wording that covers both.
        if (index + 1 >= arguments.size()) {
            error = "unknown argument or missing value: '" + argument + "'";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: "--car --headless" fails
        // with '--headless' as a bad index, rather than switching headless on.
        const std::string& value = arguments[++index];
        if (argument == "--data-folder") {
            options.dataFolder = value;
            // An empty path would put the progress in whatever folder the game happens to start in.
            if (value.empty()) error = "--data-folder needs a folder, not an empty path";
        } else if (argument == "--consent") {
            if (value != "accept" && value != "decline") {
                error = "--consent needs accept or decline, not '" + value + "'";
            } else {
                options.acceptConsent = value == "accept";
            }
        } else if (argument == "--assets") {
            options.assetFolder = value;
        } else if (argument == "--scene") {
            options.scene = value;
        } else if (argument == "--car") {
            // Only the lower bound can be checked here; the upper one is the size of the
            // catalogue, which CheckChoices looks up.
            options.car = ParseNumber<int>(value);
            if (!options.car || *options.car < 0)
                error = "--car needs a catalogue index, not '" + value + "'";
        } else if (argument == "--mode") {
            options.mode = ParseMode(value);
            if (!options.mode)
                error = "--mode needs one-way, two-way, time-attack or bomb, not '" + value + "'";
        } else if (argument == "--engine-level" || argument == "--speed-level") {
            // Both upgrades share one range and one message; the conditional below picks which
            // field receives the level.
            const std::optional<int> level = ParseNumber<int>(value);
            if (!level || *level < 0 || *level > 5) {
                error = argument + " needs a level from 0 to 5, not '" + value + "'";
            } else {
                (argument == "--engine-level" ? options.engineLevel : options.speedLevel) = level;
            }
        } else if (argument == "--paint") {
            options.paint = ParseNumber<int>(value);
            if (!options.paint || *options.paint < 0 || *options.paint > 5)
                error = "--paint needs a paint from 0 to 5, not '" + value + "'";
        } else if (argument == "--grant-coins") {
            const std::optional<int> coins = ParseNumber<int>(value);
            if (!coins || *coins < 0 || *coins > 10'000'000) {
                error = "--grant-coins needs a number of coins from 0 to 10000000, not '" + value + "'";
            } else {
                options.grantCoins = *coins;
            }
        } else if (argument == "--autopilot-speed") {
            const std::optional<double> number = ParseNumber<double>(value);
            // The negated comparison turns away NaN as well as zero and negative speeds; infinity
            // falls to the upper bound.
            if (!number || !(*number > 0.0) || *number > 1000.0) {
                error = "--autopilot-speed needs a speed above 0 and at most 1000 km/h, not '" + value + "'";
            } else {
                options.autopilotSpeed = *number;
            }
        } else if (argument == "--background-trip") {
            options.backgroundTrip = ParseTrip(value);
            if (!options.backgroundTrip)
                error = "--background-trip needs AT:AWAY, seconds from 0 and above 0 (at most 1e6), not '" +
                        value + "'";
        } else if (argument == "--seed") {
            // Parsing as an unsigned 64-bit number rejects a minus sign and anything above the
            // largest value, so no range check follows.
            options.seed = ParseNumber<std::uint64_t>(value);
            if (!options.seed)
                error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + value + "'";
        } else if (argument == "--max-seconds") {
            const std::optional<double> number = ParseNumber<double>(value);
            if (!number || !(*number > 0.0) || *number > 1e6) {
                error = "--max-seconds needs a positive number, not '" + value + "'";
            } else {
                options.maxSeconds = *number;
            }
        } else if (argument == "--fps") {
            const std::optional<double> number = ParseNumber<double>(value);
            // Both bounds sit inside the negation so that NaN, which satisfies neither, is
            // refused. The limits are inclusive: 0.001 and 1000 pass.
            if (!number || !(*number >= kSlowestFrameRate && *number <= kFastestFrameRate)) {
                error = fmt::format("--fps needs a frame rate from {} to {}, not '{}'", kSlowestFrameRate,
                                    kFastestFrameRate, value);
            } else {
                options.framesPerSecond = *number;
            }
        } else {
            error = "unknown argument '" + argument + "'";
        }
        // The branches above only set the message; this one exit drops the half-filled options, so
        // a value assigned before its check, such as a negative car, never reaches the caller.
        if (!error.empty()) return std::nullopt;
    }
    return options;
}

// Stops at the first choice that fails, the scene before the car. The mode is not looked at
// because ParseMode already limits it to 0..3. A car can only pass once the catalogue is loaded.
bool RunOptions::CheckChoices(std::string& error) const {
    if (scene && !IsRaceScene(*scene)) {
        error = fmt::format("--scene needs {} or {}, not '{}'", scenes::kDayRaceScene,
                            scenes::kNightRaceScene, *scene);
        return false;
    }
    if (car) {
        const game::TZ_PlayerCars* catalogue = game::TZ_PlayerCars::Instance();
        const std::size_t count = catalogue != nullptr ? catalogue->cars.size() : 0;
        // Handled apart from the range check because count - 1 in the message below would wrap
        // round to a huge number for an empty catalogue.
        if (count == 0) {
            error = fmt::format("--car {} cannot be chosen: there is no car catalogue", *car);
            return false;
        }
        // The cast relies on Parse having refused negative indices. With 10 cars, 9 passes and 10
        // is refused with the range 0 to 9.
        if (static_cast<std::size_t>(*car) >= count) {
            error = fmt::format("--car needs a catalogue index from 0 to {}, not {}", count - 1, *car);
            return false;
        }
    }
    return true;
}

std::uint64_t RunOptions::LaunchSeed() const {
    if (seed) return *seed;
    // Two launches in one clock tick still differ.
    static std::atomic<std::uint64_t> launches{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The multiplier is odd, so different counts give different products modulo 2^64, and XOR with
    // the same clock value keeps them different. The atomic increment gives each caller its own
    // count, also across threads.
    return now ^ (++launches * 0x9E3779B97F4A7C15ull);
}

// Choices that were not given are left alone, so the stored ones stay in force. Nothing is
// validated here: a scene name that CheckChoices would refuse would be written as it is.
void RunOptions::StoreChoices(platform::PreferenceStore& store) const {
    if (car) store.SetInt("SelectedPlayerCarIndex", *car);
    if (mode) store.SetInt("SelectedModeIndex", *mode);
    if (scene) store.SetString("SelectedScene", *scene);
}

// With nothing stored the day scene is the fallback and no warning is logged. A stored name that
// is no race scene is replaced only in the result; the store is read-only here, so the warning
// returns on each call until a valid scene is stored.
std::string RunOptions::SceneToRace(const platform::PreferenceStore& store) {
    std::string scene = store.GetString("SelectedScene", scenes::kDayRaceScene);
    if (IsRaceScene(scene)) return scene;
    platform::Log::Warning("The stored scene '{}' is no race scene; racing {}", scene, scenes::kDayRaceScene);
    return scenes::kDayRaceScene;
}

}  // namespace app
