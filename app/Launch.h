#pragma once

#include "app/RunOptions.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Exit statuses of the game, as the usage text lists them.
enum ExitStatus : int {
    kExitDone = 0,            // the run ended and its progress is saved
    kExitUnfinished = 1,      // the race did not reach its end menu
    kExitBadArguments = 2,    // a bad option, or a choice that cannot work (nothing is stored)
    kExitFolderUnusable = 3,  // the data folder is in use by another game or cannot be used
    kExitNotSaved = 4,        // the progress of the run could not be saved
    kExitNoWindowGame = 5,    // the windowed game is missing or cannot start (nothing is stored)
};

// How a run of either kind ended.
struct Outcome {
    std::string refused;  // a choice that cannot work, else empty
    bool saved = false;
    bool finished = false;
};

// Plays a run in a window opened by this process; nullopt where none opens (the run then goes headless).
using WindowPlayer = std::optional<Outcome> (*)(const RunOptions& options);

// The file name of the windowed game, the executable beside the game's own that links the window and
// sound libraries.
inline constexpr const char* kWindowedGameFile = "highway_racer_window";

// The game from its command line to its exit status: reads the options, takes the data folder for this
// process alone, plays in a window where a display exists (else, or with --headless, the headless run,
// whose summary goes to `out`) and says on `err` why a run did not end well.
//
// Only the windowed game loads the window and sound libraries, and passes `window`. Without it, a run
// that is to open a window is handed to the windowed game beside this executable, which takes this
// process's place with the same arguments; a headless run, or --help, never loads them.
int Launch(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
           WindowPlayer window = nullptr);

}  // namespace app
