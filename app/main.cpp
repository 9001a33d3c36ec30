#include "app/HeadlessRace.h"
#include "app/RunOptions.h"
#include "app/WindowedGame.h"
#include "platform/core/Log.h"
#include "platform/window/SdlWindow.h"

#include <cstdio>
#include <string>
#include <vector>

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
        return 2;
    }
    // The game's information lines would bury the summary; warnings and errors still show.
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    if (!options->headless && platform::SdlWindow::DisplayNamed()) {
        if (app::WindowedGame(*options).Run(error)) return 0;
        platform::Log::Warning("No window ({}): the race runs headless", error);
    }
    const app::RaceSummary summary = app::HeadlessRace(*options).Run();
    std::fputs(app::HeadlessRace::Describe(summary).c_str(), stdout);
    return summary.finished ? 0 : 1;
}
