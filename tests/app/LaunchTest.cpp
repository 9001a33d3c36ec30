/*
 * Runs the app's launch function inside the test process against a preference store on disk, then
 * checks the exit status, the console text and what the store holds afterwards. Each test starts
 * from a folder of its own, seeded with 500 coins and the road HighwayNight. The table tests set
 * up a condition through a callable whose returned pointer keeps it up during the run; it is
 * dropped before the store is opened again for the checks, because a store still held could not be
 * opened.
 */
#include "app/Launch.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreLock.h"
#include "scenes/RaceScenario.h"

#include "tests/support/ChildProcess.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// An anonymous temporary file standing in for the console, read back as text.
class Console {
  public:
    // The system deletes a tmpfile when it is closed, so fclose as the deleter is all the clean-up
    // a console needs.
    Console() : file_(std::tmpfile(), &std::fclose) {}
    std::FILE* get() const { return file_.get(); }
    std::string Text() const {
        // A stream has to be flushed or repositioned between writing and reading. Since reading
        // starts over from the beginning, a second call returns the whole text again.
        std::fflush(file_.get());
        std::rewind(file_.get());
        std::string text;
        // The character stays an int until it is compared with EOF, so a byte of 0xFF does not end
        // the text early.
        for (int c = std::fgetc(file_.get()); c != EOF; c = std::fgetc(file_.get()))
            text.push_back(static_cast<char>(c));
        return text;
    }

  private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep apart test processes that run at the same time;
        // the removal below clears what an earlier process with the same id may have left.
        folder_ = fs::temp_directory_path() / ("launch_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        // What earlier runs left: coins and a choice of road.
        auto store = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        // The store is a local, closed when SetUp returns, so the run can open the same file.
        store->SetInt("Currency", 500);
        store->SetString("SelectedScene", "HighwayNight");
    }
    void TearDown() override { fs::remove_all(folder_); }

    int Launch(std::vector<std::string> arguments) {
        // The fixed arguments go in front of the test's own: no window, a fixed seed, and a limit
        // of two seconds so that the run ends by itself.
        arguments.insert(arguments.begin(), {"--headless", "--seed", "1", "--max-seconds", "2", "--assets",
                                             scenes::ShippedAssetFolder().string()});
        // The qualification is needed: a plain Launch would name this member function, not the one
        // under test.
        return app::Launch(arguments, out.get(), err.get());
    }
    int StoredCoins() const {
        // Opens the store anew to read what is in the file, and closes it again at the end of the
        // statement, so the next opening finds it free.
        return platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->GetInt("Currency");
    }

    platform::LogCapture log;
    Console out;
    Console err;
    fs::path folder_;
};

// Holds the store as another game would, until the result is dropped.
std::shared_ptr<void> HoldStore(const fs::path& store) {
    platform::StoreLock::Result held = platform::StoreLock::Acquire(store);
    EXPECT_TRUE(held.lock) << held.message;
    // The lock moves out of the result into a shared pointer, which still runs StoreLock's
    // destructor although its type is void. When the lock was not granted, the failure is already
    // recorded and the result is null.
    return held.lock ? std::make_shared<platform::StoreLock>(std::move(*held.lock)) : nullptr;
}

// Each way a run can go wrong ends with its own exit status and a message saying why, and the store
// keeps what it held.
TEST_F(LaunchTest, EachFailureHasItsExitStatusAndMessageAndTheStoreKeepsItsContents) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;                           // after the data folder
        std::function<std::shared_ptr<void>(const fs::path&)> fault;  // kept up during the run
        int status;
        // Looked for as a part of the error output, so a case can match the text before or after
        // the store's path, which differs from run to run.
        const char* message;
    };
    const auto none = [](const fs::path&) { return std::shared_ptr<void>(); };
    const Case cases[] = {
        {"unknown road",
         {"--scene", "Nowhere"},
         none,
         kExitBadArguments,
         "--scene needs HighwayDay or HighwayNight, not 'Nowhere'; nothing was stored"},
        {"car beyond the catalogue",
         {"--car", "6"},
         none,
         kExitBadArguments,
         "--car needs a catalogue index from 0 to 5, not 6; nothing was stored"},
        {"bad frame rate",
         {"--fps", "0"},
         none,
         kExitBadArguments,
         "--fps needs a frame rate from 0.001 to 1000"},
        {"second game",
         {},
         [](const fs::path& folder) { return HoldStore(folder / "preferences.db"); },
         kExitFolderUnusable,
         "The game cannot start: the preference store '"},
        {"second game after the other files of the folder were deleted",
         {},
         [](const fs::path& folder) {
             std::shared_ptr<void> held = HoldStore(folder / "preferences.db");
             for (const auto& item : fs::directory_iterator(folder)) {
                 // With position 0, rfind is a test for "starts with", so preferences.db-wal would
                 // stay and a file of another name goes. The hold was taken before, and must still
                 // turn the second game away.
                 if (item.path().filename().string().rfind("preferences.db", 0) != 0) fs::remove_all(item);
             }
             return held;
         },
         kExitFolderUnusable,
         "is in use by another game"},
        {"second game while another plays through a link from its own folder",
         {},
         [](const fs::path& folder) {
             // The += appends without a separator, which gives a sibling of the data folder, not a
             // folder inside it. TearDown does not reach it, so the case removes it itself.
             const fs::path other = fs::path(folder) += "_other";
             fs::create_directories(other);
             fs::create_symlink(folder / "preferences.db", other / "preferences.db");
             const std::shared_ptr<void> held = HoldStore(other / "preferences.db");
             // A shared pointer made with a deleter calls it even for a null pointer. The captured
             // hold lives as long as the deleter, and remove_all deletes the link, not the store
             // it points to.
             return std::shared_ptr<void>(nullptr, [held, other](void*) { fs::remove_all(other); });
         },
         kExitFolderUnusable,
         "is in use by another game"},
        {"store log cannot be opened",
         {},
         [](const fs::path& folder) {
             // SQLite keeps its write-ahead log under this name beside the database; a directory
             // in its place cannot be opened as a file.
             fs::create_directory(folder / "preferences.db-wal");
             return std::shared_ptr<void>(nullptr,
                                          [folder](void*) { fs::remove(folder / "preferences.db-wal"); });
         },
         kExitNotSaved,
         "The progress of this run could not all be saved"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        out = Console();
        err = Console();
        std::vector<std::string> arguments = {"--data-folder", folder_.string()};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        {
            // The inner scope lifts the fault before the checks below, which open the store
            // themselves.
            const std::shared_ptr<void> fault = test.fault(folder_);
            EXPECT_EQ(Launch(arguments), test.status);
        }
        EXPECT_NE(err.Text().find(test.message), std::string::npos) << err.Text();
        EXPECT_EQ(StoredCoins(), 500);
        EXPECT_EQ(platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->GetString("SelectedScene"),
                  "HighwayNight");
    }
}

// A run that ends well saves its pay-out onto the coins it started with and says so, also while another
// process reads the store, and with the coins stored as a text of their number.
TEST_F(LaunchTest, ARunThatEndsWellSavesItsPayOutAndSaysSo) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(const fs::path&)> around;  // kept up during the run
        const char* warning;                                           // logged, else nullptr
    };
    const Case cases[] = {
        {"a store of its own", [](const fs::path&) { return std::shared_ptr<void>(); }, nullptr},
        {"another process reading the store",
         [](const fs::path& folder) -> std::shared_ptr<void> {
             auto reader = std::make_shared<test_support::ChildProcess>([folder](int ready) {
                 sqlite3* database = nullptr;
                 // In SQLite a plain BEGIN takes no lock yet; the SELECT starts the read, and
                 // without a COMMIT it stays open while the child sleeps.
                 const bool reading =
                     sqlite3_open((folder / "preferences.db").c_str(), &database) == SQLITE_OK &&
                     sqlite3_exec(database, "BEGIN; SELECT count(*) FROM preference;", nullptr, nullptr,
                                  nullptr) == SQLITE_OK;
                 if (write(ready, reading ? "y" : "n", 1) != 1) _exit(1);
                 pause();
                 _exit(0);
             });
             // Waiting for the byte makes sure that the read is under way before the run starts.
             EXPECT_EQ(reader->WaitReady(), 'y');
             return reader;
         },
         nullptr},
        {"coins stored as text",
         [](const fs::path& folder) {
             platform::PreferenceStore::OpenFile(folder / "preferences.db")->SetString("Currency", "500");
             return std::shared_ptr<void>();
         },
         "Preferences: 'Currency' holds the text \"500\" where an int is read; reading it as 500"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A case that ran before has added its pay-out, so the coins go back to 500 before this
        // case's own set-up.
        platform::PreferenceStore::OpenFile(folder_ / "preferences.db")->SetInt("Currency", 500);
        out = Console();
        err = Console();
        log.Clear();
        {
            const std::shared_ptr<void> around = test.around(folder_);
            EXPECT_EQ(Launch({"--data-folder", folder_.string(), "--fps", "1"}), kExitDone);
        }
        // This holds for the case with a warning too: that one is looked for in the captured log.
        EXPECT_TRUE(err.Text().empty()) << err.Text();
        EXPECT_NE(out.Text().find("time limit after 2.0 s"), std::string::npos) << out.Text();
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
        if (test.warning != nullptr) {
            EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, test.warning));
        }
        EXPECT_GT(StoredCoins(), 500);
    }
}

TEST_F(LaunchTest, AnEmptyDataFolderIsRefused) {
    EXPECT_EQ(Launch({"--data-folder", ""}), kExitBadArguments);
    EXPECT_NE(err.Text().find("--data-folder needs a folder, not an empty path"), std::string::npos);
}

}  // namespace
}  // namespace app
