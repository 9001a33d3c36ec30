#pragma once

#include "platform/ads/AdMediation.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace platform::testing {

// Counts a notification's deliveries and remembers the thread of the last one.
struct Deliveries {
    int count = 0;
    std::thread::id thread;
    void Note() {
        ++count;
        thread = std::this_thread::get_id();
    }
};

}  // namespace platform::testing
