#include "app/Launch.h"
#include "app/WindowedGame.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

// The windowed game: the game's executable with the window and sound libraries, started in its place
// when a run opens a window.
int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    return app::Launch(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr,
                       &app::WindowedGame::Play);
}
