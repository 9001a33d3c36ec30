#include "app/Launch.h"

#include "app/HeadlessRace.h"
#include "platform/store/StoreLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace app {
namespace {

// Whether this process can reach a display server at all (an X11 or Wayland display is named).
bool DisplayNamed() {
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    };
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

// Replaces this process with the windowed game beside its executable, given the same arguments. Returns
// only when that game cannot start, having said why on `err`; nothing is stored then.
int HandOverToWindowedGame(const std::vector<std::string>& arguments, std::FILE* err) {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    const std::filesystem::path game = self.parent_path() / kWindowedGameFile;
    if (!failure) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(game.c_str()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // What this process wrote must not wait in its buffers for an exit that never comes.
        std::fflush(nullptr);
        ::execv(game.c_str(), argv.data());
        failure.assign(errno, std::generic_category());
    }
    std::fprintf(err,
                 "The window cannot open: the windowed game '%s' cannot start (%s); --headless plays "
                 "without a window\n",
                 game.c_str(), failure.message().c_str());
    return kExitNoWindowGame;
}

Outcome RunHeadless(const RunOptions& options, std::FILE* out) {
    const SessionRecord record = HeadlessRace(options).Run();
    if (record.refused.empty()) std::fputs(HeadlessRace::Describe(record).c_str(), out);
    return {record.refused, record.saved, record.finished};
}

}  // namespace

int Launch(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err, WindowPlayer window) {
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
    const bool windowed = !options->headless && DisplayNamed();
    // Before the store is taken: the windowed game takes it for itself.
    if (windowed && window == nullptr) return HandOverToWindowedGame(arguments, err);
    // One game per store: a second one would write its own picture of the progress over the first
    // one's. Held until the game (and its store) ends; the kernel lets go of it however the game ends.
    const platform::StoreLock::Result store =
        platform::StoreLock::Acquire(options->dataFolder / "preferences.db");
    if (!store.lock) {
        std::fprintf(err, "The game cannot start: %s.\n", store.message.c_str());
        return kExitFolderUnusable;
    }
    std::optional<Outcome> outcome;
    if (windowed) outcome = window(*options);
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
