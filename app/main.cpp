#include "app/HeadlessRace.h"
#include "app/RunOptions.h"
#include "app/WindowedGame.h"
#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"
#include "platform/window/SdlWindow.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit statuses, as the usage text lists them.
constexpr int kExitUnfinished = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitFolderUnusable = 3;
constexpr int kExitNotSaved = 4;

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    bool help = false;
    const std::optional<app::RunOptions> options = app::RunOptions::Parse(arguments, error, help);
    if (help) {
        std::fputs(app::RunOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::RunOptions::Usage().c_str());
        return kExitBadArguments;
    }
    // One game per data folder: a second one would write its own picture of the progress over the
    // first one's. Held until the game ends; the kernel lets go of it however the game ends.
    const platform::FolderLock::Result folder = platform::FolderLock::Acquire(options->dataFolder);
    if (!folder.lock) {
        std::fprintf(stderr, "The game cannot start: %s.\n", folder.message.c_str());
        return kExitFolderUnusable;
    }
    // The game's information lines would bury the summary; warnings and errors still show.
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    std::string refused;
    bool saved = false;
    bool finished = false;
    if (!options->headless && platform::SdlWindow::DisplayNamed()) {
        app::WindowedGame game(*options);
        if (game.Run(error)) {
            refused = game.refused();
            saved = game.saved();
            finished = true;
        } else {
            platform::Log::Warning("No window ({}): the race runs headless", error);
        }
    }
    if (!finished && refused.empty()) {
        const app::RaceSummary summary = app::HeadlessRace(*options).Run();
        refused = summary.refused;
        if (refused.empty()) std::fputs(app::HeadlessRace::Describe(summary).c_str(), stdout);
        saved = summary.saved;
        finished = summary.finished;
    }
    if (!refused.empty()) {
        std::fprintf(stderr, "%s; nothing was stored\n", refused.c_str());
        return kExitBadArguments;
    }
    if (!saved) {
        std::fprintf(stderr,
                     "The progress of this run could not be saved (see the errors above); the store keeps "
                     "what it held before\n");
        return kExitNotSaved;
    }
    return finished ? 0 : kExitUnfinished;
}
