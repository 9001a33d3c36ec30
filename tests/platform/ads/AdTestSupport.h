#pragma once

#include "platform/ads/AdMediation.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace platform::testing {

// A folder of its own under the system's temporary folder, removed with the fixture.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& label)
        : path_(std::filesystem::temp_directory_path() /
                (label + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }

  private:
    std::filesystem::path path_;
};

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
