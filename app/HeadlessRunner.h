#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Settings of one headless run, read from the command line.
struct RunOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path assetFolder;
    double seconds = 10.0;
    double framesPerSecond = 60.0;
    bool realTime = false;  // pace frames to the wall clock instead of simulating them back to back

    // Nullopt with a message in `error` for bad arguments; `help` is set for --help.
    static std::optional<RunOptions> Parse(const std::vector<std::string>& arguments, std::string& error, bool& help);
    static std::string Usage();
};

// Runs the engine without a window: loads scene 0, steps frames for the run length, prints progress
// and commits the preference store on the way out.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunOptions options);
    int Run();

private:
    RunOptions options_;
};

}  // namespace app
