#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts a program with an argument vector (arguments[0] is looked up on PATH), never through a
// shell, so no argument is ever interpreted. The launch does not wait for the program; its exit is
// collected in the background.
class ProcessLauncher {
  public:
    ProcessLauncher() = delete;

    // False (with an error log) when the vector is empty or the program could not be started.
    static bool Launch(const std::vector<std::string>& arguments);
};

}  // namespace platform
