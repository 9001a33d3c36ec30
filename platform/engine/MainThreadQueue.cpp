/*
 * Drains the task queue on the calling thread, guarding each task separately so that a throw
 * cannot end the drain.
 */
#include "platform/engine/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>

namespace platform {

void MainThreadQueue::RunPending() {
    tasks_.Drain([](std::function<void()>& task) {
        try {
            task();
        } catch (const std::exception& error) {
            Log::Error("Exception in a task posted to the main thread: {}", error.what());
        } catch (...) {
            // Catches thrown values not derived from std::exception.
            Log::Error("Unknown exception in a task posted to the main thread");
        }
    });
}

}  // namespace platform
