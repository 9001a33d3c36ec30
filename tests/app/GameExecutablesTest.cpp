#include "app/Launch.h"
#include "scenes/RaceScenario.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <vector>

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// The libraries of the window and sound: a headless run must load none of them.
constexpr const char* kWindowAndSoundLibraries[] = {"libSDL2", "libGL",      "libEGL",   "libX11",
                                                    "libxcb",  "libasound",  "libpulse", "libwayland",
                                                    "libdrm",  "libfreetype"};

bool OfTheWindowOrSound(const std::string& library) {
    return std::any_of(std::begin(kWindowAndSoundLibraries), std::end(kWindowAndSoundLibraries),
                       [&](const char* prefix) { return library.rfind(prefix, 0) == 0; });
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of a game executable, as a player starts it from a shell.
struct Process {
    int status = -1;  // the exit status, or -1 when it did not exit by itself
    std::string out;
    std::string err;
    std::set<std::string> libraries;  // every shared object the dynamic loader loaded, at start or later
};

class GameExecutablesTest : public ::testing::Test {
  protected:
    // Runs `executable` with `arguments`, with DISPLAY set to `display` (unset when empty) and no Wayland
    // display. The dynamic loader reports each shared object it loads, also through dlopen and in an
    // executable that takes the process's place.
    Process Start(const fs::path& executable, std::vector<std::string> arguments, const std::string& display,
                  std::initializer_list<std::string> environment = {}) const {
        const fs::path out = folder_.path() / "out", err = folder_.path() / "err",
                       trace = folder_.path() / "ld";
        std::vector<std::string> variables = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + trace.string()};
        if (!display.empty()) variables.push_back("DISPLAY=" + display);
        variables.insert(variables.end(), environment);
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            const bool replaced = std::any_of(
                variables.begin(), variables.end(),
                [&](const std::string& set) { return set.compare(0, name.size() + 1, name + "=") == 0; });
            if (!replaced && name != "DISPLAY" && name != "WAYLAND_DISPLAY") variables.push_back(text);
        }
        arguments.insert(arguments.begin(), executable.string());
        std::vector<char*> argv, envp;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        for (std::string& variable : variables) envp.push_back(variable.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = -1;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Process run;
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        int status = 0;
        if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        // One report per process, kept across its executables: "file=NAME [0];  needed by ..." a line.
        const std::string report = ReadFile(fs::path(trace) += "." + std::to_string(child));
        for (std::size_t at = report.find("file="); at != std::string::npos; at = report.find("file=", at)) {
            at += 5;
            run.libraries.insert(report.substr(at, report.find_first_of(" \n", at) - at));
        }
        return run;
    }

    std::vector<std::string> Race() const {
        return {"--mode",        "two-way",
                "--max-seconds", "2",
                "--seed",        "1",
                "--data-folder", (folder_.path() / "data").string(),
                "--assets",      scenes::ShippedAssetFolder().string()};
    }
    // A folder holding a link to the game's executable, without the windowed game beside it.
    fs::path GameAlone() const {
        const fs::path alone = folder_.path() / "alone";
        fs::create_directory(alone);
        std::error_code linked;
        fs::create_hard_link(GAME_EXECUTABLE, alone / "highway_racer", linked);
        if (linked) fs::copy_file(GAME_EXECUTABLE, alone / "highway_racer");
        return alone;
    }

    test_support::TempFolder folder_;
};

std::set<std::string> WindowAndSound(const Process& run) {
    std::set<std::string> found;
    std::copy_if(run.libraries.begin(), run.libraries.end(), std::inserter(found, found.end()),
                 OfTheWindowOrSound);
    return found;
}

std::string Listed(const std::set<std::string>& libraries) {
    std::string text;
    for (const std::string& library : libraries) text += library + " ";
    return text;
}

// A display that is named but where no window can open: the windowed game says so and races headless.
constexpr const char* kUnreachableDisplay = "no-display-here";

// The headless race and the usage text load no window or sound library, also where a display is named;
// a run that is to open a window hands over to the windowed game, which loads them.
TEST_F(GameExecutablesTest, OnlyARunThatOpensAWindowLoadsTheWindowAndSoundLibraries) {
    std::vector<std::string> headless = Race();
    headless.insert(headless.begin(), "--headless");
    const Process race = Start(GAME_EXECUTABLE, headless, kUnreachableDisplay);
    EXPECT_EQ(race.status, kExitDone) << race.err;
    EXPECT_NE(race.out.find("time limit after 2.0 s"), std::string::npos) << race.out;
    EXPECT_FALSE(race.libraries.empty()) << "the dynamic loader reported nothing";
    EXPECT_TRUE(WindowAndSound(race).empty()) << Listed(WindowAndSound(race));

    const Process help = Start(GAME_EXECUTABLE, {"--help"}, kUnreachableDisplay);
    EXPECT_EQ(help.status, kExitDone);
    EXPECT_NE(help.out.find("usage: highway_racer"), std::string::npos) << help.out;
    EXPECT_TRUE(WindowAndSound(help).empty()) << Listed(WindowAndSound(help));

    // Leaks of the display libraries that fail to connect are theirs, not the game's.
    const Process windowed =
        Start(GAME_EXECUTABLE, Race(), kUnreachableDisplay, {"ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(windowed.status, kExitDone) << windowed.err;
    EXPECT_TRUE(windowed.libraries.count("libSDL2-2.0.so.0")) << Listed(windowed.libraries);
    EXPECT_NE(windowed.err.find("No window ("), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.out.find("time limit after 2.0 s"), std::string::npos) << windowed.out;
}

// Where the windowed game is missing or cannot run, a run that is to open a window says so and ends
// with its own status, storing nothing; a headless run plays as ever.
TEST_F(GameExecutablesTest, AWindowedGameThatCannotStartIsReportedAndNothingIsStored) {
    struct Case {
        const char* name;
        const char* windowedGame;  // the file put beside the game, else nullptr
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "(No such file or directory)"},
        {"not a program", "this is not a program\n", "(Exec format error)"},
    };
    const fs::path alone = GameAlone();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove(alone / kWindowedGameFile);
        if (test.windowedGame != nullptr) {
            std::ofstream(alone / kWindowedGameFile) << test.windowedGame;
            fs::permissions(alone / kWindowedGameFile, fs::perms::owner_all);
        }
        const Process run = Start(alone / "highway_racer", Race(), kUnreachableDisplay);
        EXPECT_EQ(run.status, kExitNoWindowGame);
        EXPECT_NE(run.err.find("The window cannot open: the windowed game '" +
                               (alone / kWindowedGameFile).string() + "' cannot start " + test.reason +
                               "; --headless plays without a window"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(folder_.path() / "data" / "preferences.db"));
    }
    std::vector<std::string> headless = Race();
    headless.insert(headless.begin(), "--headless");
    EXPECT_EQ(Start(alone / "highway_racer", headless, kUnreachableDisplay).status, kExitDone);
}

}  // namespace
}  // namespace app
