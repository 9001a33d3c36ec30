/*
 * Parses the command line into run options and then runs the game for a fixed number of frames
 * without a window. Parse starts from defaults and lets each argument override them, stopping at
 * the first error. Run opens the preference store in the chosen data folder, sets up the engine,
 * loads the first scene and steps it frame by frame, printing a progress line about once a second.
 * The store is saved after the last frame, also when the game asked to quit early.
 */
#include "app/HeadlessRunner.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/BuildList.h"
#include "scenes/ProjectSettings.h"

namespace app {
namespace {

// Tries XDG_DATA_HOME, then HOME, then the current directory. An empty variable counts as unset;
// otherwise the path built from it would be relative to wherever the program was started.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "highway-racer";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "highway-racer";
    }
    return std::filesystem::current_path() / "highway-racer-data";
}

// The whole text must be a number, so "2.5" passes while "10s" fails because parsing stops before
// its end. Writing the test as !(value > 0.0) also refuses NaN, which a plain value <= 0.0 would
// let through. The upper bound of 1e7 refuses infinity and keeps seconds times frame rate, at most
// 1e14, within a long long.
std::optional<double> ParsePositive(const std::string& text) {
    double value = 0.0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || !(value > 0.0) || value > 1e7) return std::nullopt;
    return value;
}

}  // namespace

std::string RunOptions::Usage() {
    return "usage: highway_racer [--data-folder DIR] [--assets DIR] [--seconds N] [--fps N] [--real-time]\n"
           "  --data-folder DIR  where the preference store lives (default: the user's data folder)\n"
           "  --assets DIR       the JSON data assets (default: the source tree's assets/)\n"
           "  --seconds N        length of the run in game seconds (default 10)\n"
           "  --fps N            frames per second (default 60)\n"
           "  --real-time        pace frames to the wall clock instead of simulating them\n";
}

// No value means failure, with the reason in error. A help request returns at once with help set,
// so arguments after it are not checked, while a bad one before it still fails. When an option is
// repeated, the last one wins.
std::optional<RunOptions> RunOptions::Parse(const std::vector<std::string>& arguments, std::string& error, bool& help) {
    RunOptions options;
    options.dataFolder = DefaultDataFolder();
    options.assetFolder = GAME_ASSET_DIR;
    help = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Takes the argument after the current one and moves index onto it, so the loop does not
        // read the value as an option. The reference to the option's name stays valid for error
        // texts, since the vector itself is not changed.
        auto value = [&]() -> const std::string* {
            if (index + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return nullptr;
            }
            return &arguments[++index];
        };
        if (argument == "--help" || argument == "-h") {
            help = true;
            return options;
        } else if (argument == "--real-time") {
            options.realTime = true;
        } else if (argument == "--data-folder" || argument == "--assets") {
            const std::string* folder = value();
            if (folder == nullptr) return std::nullopt;
            (argument == "--assets" ? options.assetFolder : options.dataFolder) = *folder;
        } else if (argument == "--seconds" || argument == "--fps") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            const std::optional<double> number = ParsePositive(*text);
            if (!number) {
                error = argument + " needs a positive number, not '" + *text + "'";
                return std::nullopt;
            }
            (argument == "--seconds" ? options.seconds : options.framesPerSecond) = *number;
        } else {
            error = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
    }
    return options;
}

HeadlessRunner::HeadlessRunner(RunOptions options) : options_(std::move(options)) {}

int HeadlessRunner::Run() {
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path storeFile = options_.dataFolder / "preferences.db";

    platform::Engine engine({platform::PreferenceStore::OpenFile(storeFile), options_.assetFolder});
    // Settings and the build list go in before the load, because scene 0 is an index into that
    // list.
    scenes::ApplyProjectSettings(engine);
    scenes::RegisterBuildList(engine);
    engine.Scenes().LoadScene(0);
    std::printf("Highway Racer: data in %s, %.1f s at %.0f fps%s\n", storeFile.string().c_str(), options_.seconds,
                options_.framesPerSecond, options_.realTime ? " (real time)" : "");

    const double frameDelta = 1.0 / options_.framesPerSecond;
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 2.5 s at 25
    // fps is 62.5, which becomes 63 frames.
    const auto totalFrames = static_cast<long long>(options_.seconds * options_.framesPerSecond + 0.5);
    Clock::time_point next = Clock::now();
    double nextReport = 1.0;
    for (long long frame = 0; frame < totalFrames && !engine.QuitRequested(); ++frame) {
        engine.Step(frameDelta);
        const double elapsed = engine.Clock().realtimeSinceStartup;
        // Summed steps such as 1/60 can land a hair below a whole second; the small tolerance
        // keeps the report from slipping to the next frame.
        if (elapsed + 1e-9 >= nextReport) {
            std::printf("  %5.1f s  frame %llu  scene '%s'  objects %zu\n", elapsed,
                        static_cast<unsigned long long>(engine.Clock().frameCount),
                        engine.Scenes().ActiveScene().name.c_str(), engine.Objects().size());
            nextReport += 1.0;
        }
        if (options_.realTime) {
            // The deadline advances from the previous deadline, not from the current time, so
            // sleep overruns do not add up. After a slow frame the deadline may already have
            // passed; the sleep then returns at once and the following frames catch up.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameDelta));
            std::this_thread::sleep_until(next);
        }
    }
    engine.SavePreferences();
    std::printf("Done after %llu frames.\n", static_cast<unsigned long long>(engine.Clock().frameCount));
    return 0;
}

}  // namespace app
