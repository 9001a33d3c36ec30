#pragma once

#include <optional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace test_support {

// A body run in a forked child process, which writes one byte on its ready pipe once it has got going;
// the test waits for that byte, then kills the child or waits for its end. A child left running is killed
// with its owner.
class ChildProcess {
  public:
    // `body(readyPipe)` must end the child itself (_exit), never return into the test.
    template <typename Body>
    explicit ChildProcess(Body&& body) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            alarm(20);  // the test ends us long before; this only stops an orphan
            std::forward<Body>(body)(ready[1]);
            _exit(120);
        }
        close(ready[1]);
        ready_ = ready[0];
    }
    ~ChildProcess() {
        if (pid_ > 0) Kill();
        if (ready_ >= 0) close(ready_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The byte the child wrote, or nullopt when it ended (or never started) before writing one.
    std::optional<char> WaitReady() {
        char byte = 0;
        if (ready_ < 0 || read(ready_, &byte, 1) != 1) return std::nullopt;
        return byte;
    }
    // True when the child was still running and died of the kill.
    bool Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        const int status = Wait();
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // The child's wait status, once it has ended; -1 when there is no child.
    int Wait() {
        int status = -1;
        if (pid_ > 0 && waitpid(std::exchange(pid_, -1), &status, 0) < 0) status = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int ready_ = -1;
};

}  // namespace test_support
