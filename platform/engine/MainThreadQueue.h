#pragma once

#include "platform/core/ConcurrentQueue.h"

#include <functional>
#include <thread>

namespace platform {

// Hands work from any thread to the engine's main thread. The engine runs what was posted once, in
// posting order, at the start of its next frame; an exception in one task is logged and the rest still
// run. Posters hold the queue by shared pointer, so a thread may post after the engine is gone (the
// task is then never run).
class MainThreadQueue {
  public:
    MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Queues the task for the next frame, whichever thread calls.
    void Post(std::function<void()> task) { tasks_.Push(std::move(task)); }
    // Runs the task now on the main thread, or posts it from any other thread.
    void RunOrPost(std::function<void()> task) {
        if (IsMainThread()) {
            task();
        } else {
            Post(std::move(task));
        }
    }

    // Main thread: runs the tasks posted before the call; tasks they post wait for the next call.
    void RunPending();

  private:
    std::thread::id mainThread_;
    ConcurrentQueue<std::function<void()>> tasks_;
};

}  // namespace platform
