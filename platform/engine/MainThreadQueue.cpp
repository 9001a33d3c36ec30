/*
 * Takes the queued tasks as one batch and runs each under its own try block, so a throwing task
 * cannot keep the later ones from running.
 */
#include "platform/engine/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>

namespace platform {

void MainThreadQueue::RunPending() {
    for (std::function<void()>& task : tasks_.TakeAll()) {
        try {
            task();
        } catch (const std::exception& error) {
            Log::Error("Exception in a task posted to the main thread: {}", error.what());
        } catch (...) {
            Log::Error("Unknown exception in a task posted to the main thread");
        }
    }
}

}  // namespace platform
