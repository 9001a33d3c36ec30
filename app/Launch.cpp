#include "app/Launch.h"

#include "app/HeadlessRace.h"
#include "app/RunOptions.h"
#include "app/WindowedGame.h"
#include "platform/core/Log.h"
#include "platform/store/StoreLock.h"
#include "platform/window/SdlWindow.h"

#include <optional>

namespace app {
namespace {

// How a run of either kind ended.
struct Outcome {
    std::string refused;  // a choice that cannot work, else empty
    bool saved = false;
    bool finished = false;
};

// In a window where one opens; nullopt when none does.
std::optional<Outcome> RunInWindow(const RunOptions& options) {
    if (options.headless || !platform::SdlWindow::DisplayNamed()) return std::nullopt;
    WindowedGame game(options);
    std::string error;
    if (!game.Run(error)) {
        platform::Log::Warning("No window ({}): the race runs headless", error);
        return std::nullopt;
    }
    return Outcome{game.refused(), game.saved(), true};
}

Outcome RunHeadless(const RunOptions& options, std::FILE* out) {
    const SessionRecord record = HeadlessRace(options).Run();
    if (record.refused.empty()) std::fputs(HeadlessRace::Describe(record).c_str(), out);
    return {record.refused, record.saved, record.finished};
}

}  // namespace

int Launch(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    std::string error;
    bool help = false;
    const std::optional<RunOptions> options = RunOptions::Parse(arguments, error, help);
    if (help) {
        std::fputs(RunOptions::Usage().c_str(), out);
        return kExitDone;
    }
    if (!options) {
        std::fprintf(err, "%s\n%s", error.c_str(), RunOptions::Usage().c_str());
        return kExitBadArguments;
    }
    // One game per store: a second one would write its own picture of the progress over the first
    // one's. Held until the game (and its store) ends; the kernel lets go of it however the game ends.
    const platform::StoreLock::Result store =
        platform::StoreLock::Acquire(options->dataFolder / "preferences.db");
    if (!store.lock) {
        std::fprintf(err, "The game cannot start: %s.\n", store.message.c_str());
        return kExitFolderUnusable;
    }
    std::optional<Outcome> outcome = RunInWindow(*options);
    if (!outcome) outcome = RunHeadless(*options, out);
    if (!outcome->refused.empty()) {
        std::fprintf(err, "%s; nothing was stored\n", outcome->refused.c_str());
        return kExitBadArguments;
    }
    if (!outcome->saved) {
        std::fprintf(err,
                     "The progress of this run could not all be saved (see the errors above); the store "
                     "keeps only what reached it before\n");
        return kExitNotSaved;
    }
    return outcome->finished ? kExitDone : kExitUnfinished;
}

}  // namespace app
