#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreLock.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class StoreLockTest : public ::testing::Test {
  protected:
    test_support::TempFolder temp_;
    fs::path store_ = temp_.path() / "data" / "preferences.db";
};

// A game in another process: owns the store through `path` and commits a frame after another until it
// is killed. It reports on the pipe once it holds the store and has committed a frame.
[[noreturn]] void PlayUntilKilled(const fs::path& path, int readyPipe) {
    const StoreLock::Result owner = StoreLock::Acquire(path);
    if (!owner.lock) _exit(1);
    auto store = PreferenceStore::OpenFile(path);
    for (bool first = true;; first = false) {
        store->SetInt("Currency", store->GetInt("Currency") + 1);
        store->CommitPending();
        if (first && write(readyPipe, "x", 1) != 1) _exit(1);
    }
}

// How a second game could reach the store a first one holds at `store`; returns the second game's path.
struct SecondPath {
    const char* name;
    std::function<fs::path(const fs::path& store, const fs::path& elsewhere)> make;
};

class SecondPathTest : public StoreLockTest, public ::testing::WithParamInterface<SecondPath> {};

// Each trial kills the first game at a random moment: while it lives no second path gets in, and once it
// is dead the store is free and intact.
TEST_P(SecondPathTest, IsRefusedWhileTheOwnerLivesAndFreeOnceItIsKilled) {
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        const test_support::TempFolder trialFolder;
        const fs::path store = trialFolder.path() / "data" / "preferences.db";
        test_support::ChildProcess owner([&store](int ready) { PlayUntilKilled(store, ready); });
        ASSERT_TRUE(owner.WaitReady());
        const fs::path second = GetParam().make(store, trialFolder.path());
        const StoreLock::Result refused = StoreLock::Acquire(second);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_TRUE(owner.Kill());
        EXPECT_FALSE(refused.lock) << second;
        EXPECT_EQ(refused.failure, StoreLock::Failure::InUse);
        EXPECT_NE(refused.message.find("is in use by another game"), std::string::npos) << refused.message;

        const StoreLock::Result free = StoreLock::Acquire(second);
        ASSERT_TRUE(free.lock) << free.message;
        LogCapture capture;
        auto reopened = PreferenceStore::OpenFile(second);
        EXPECT_FALSE(reopened->IsInMemory());
        EXPECT_TRUE(capture.Entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SecondPathTest,
    ::testing::Values(
        SecondPath{"SamePath", [](const fs::path& store, const fs::path&) { return store; }},
        // Everything in the folder but the store and its log files, as a lock file would be.
        SecondPath{"OtherFilesDeleted",
                   [](const fs::path& store, const fs::path&) {
                       for (const auto& item : fs::directory_iterator(store.parent_path())) {
                           if (item.path().filename().string().rfind(store.filename().string(), 0) != 0)
                               fs::remove_all(item.path());
                       }
                       return store;
                   }},
        SecondPath{"SpelledAnotherWay",
                   [](const fs::path& store, const fs::path&) {
                       return store.parent_path() / ".." / store.parent_path().filename() / store.filename();
                   }},
        SecondPath{"LinkedFolder",
                   [](const fs::path& store, const fs::path& elsewhere) {
                       fs::create_directory_symlink(store.parent_path(), elsewhere / "linked");
                       return elsewhere / "linked" / store.filename();
                   }},
        SecondPath{"LinkedStoreInASecondFolder",
                   [](const fs::path& store, const fs::path& elsewhere) {
                       fs::create_directories(elsewhere / "second");
                       fs::create_symlink(store, elsewhere / "second" / store.filename());
                       return elsewhere / "second" / store.filename();
                   }},
        SecondPath{"HardLinkedStoreInASecondFolder",
                   [](const fs::path& store, const fs::path& elsewhere) {
                       fs::create_directories(elsewhere / "second");
                       fs::create_hard_link(store, elsewhere / "second" / store.filename());
                       return elsewhere / "second" / store.filename();
                   }},
        // The owner moved a damaged store aside and started a fresh one, which a second folder links to.
        SecondPath{"LinkToAFreshStoreInPlaceOfTheOld",
                   [](const fs::path& store, const fs::path& elsewhere) {
                       fs::rename(store, fs::path(store) += ".aside");
                       std::ofstream(store, std::ios::binary).flush();
                       fs::create_directories(elsewhere / "second");
                       fs::create_symlink(store, elsewhere / "second" / store.filename());
                       return elsewhere / "second" / store.filename();
                   }}),
    [](const ::testing::TestParamInfo<SecondPath>& test) { return std::string(test.param.name); });

// One process owns a store; a killed owner leaves it free.
TEST_F(StoreLockTest, ASecondProcessIsRefusedTheStore) {
    {
        test_support::ChildProcess owner([this](int ready) {
            const StoreLock::Result held = StoreLock::Acquire(store_);
            if (write(ready, held.lock ? "y" : "n", 1) != 1) _exit(1);
            pause();
            _exit(0);
        });
        ASSERT_EQ(owner.WaitReady(), 'y');
        const StoreLock::Result second = StoreLock::Acquire(store_);
        EXPECT_FALSE(second.lock);
        EXPECT_EQ(second.failure, StoreLock::Failure::InUse);
        EXPECT_NE(second.message.find("in use by another game"), std::string::npos) << second.message;
    }
    const StoreLock::Result mine = StoreLock::Acquire(store_);
    ASSERT_TRUE(mine.lock) << mine.message;
    test_support::ChildProcess refused([this](int) {
        const StoreLock::Result attempt = StoreLock::Acquire(store_);
        _exit(attempt.lock ? 0 : attempt.failure == StoreLock::Failure::InUse ? 3 : 4);
    });
    const int status = refused.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

TEST_F(StoreLockTest, AFolderThatCannotBeCreatedCannotBeLocked) {
    std::ofstream(temp_.path() / "data", std::ios::binary) << "a file where the folder should be";
    const StoreLock::Result result = StoreLock::Acquire(store_);
    EXPECT_FALSE(result.lock);
    EXPECT_EQ(result.failure, StoreLock::Failure::Unusable);
    EXPECT_NE(result.message.find("cannot create"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace platform
