#include "app/Launch.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

// The game: plays headless here, and hands a run that opens a window over to the windowed game.
int main(int argc, char** argv) {
    // The game's information lines would bury the summary; warnings and errors still show.
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    return app::Launch(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
