/*
 * Launch builds a C argument array, starts the child with posix_spawnp and leaves the waiting to a
 * detached thread.
 */
#include "platform/device/ProcessLauncher.h"

#include "platform/core/Log.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace platform {

bool ProcessLauncher::Launch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        Log::Error("ProcessLauncher was given no program");
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow from arguments, which outlives the spawn call.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    // The error number is returned directly, not through errno.
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("Could not start '{}': {}", arguments[0], std::strerror(error));
        return false;
    }
    // The opener may outlive the call; reaping it elsewhere keeps the frame from waiting on it.
    std::thread([child] {
        int status = 0;
        // Without this wait the ended child would remain a zombie.
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform
