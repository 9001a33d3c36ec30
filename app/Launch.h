#pragma once

#include <cstdio>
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
};

// The game from its command line to its exit status: reads the options, takes the data folder for this
// process alone, plays in a window where a display exists (else, or with --headless, the headless run,
// whose summary goes to `out`) and says on `err` why a run did not end well.
int Launch(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace app
