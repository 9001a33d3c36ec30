#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A second connection to a store file, to look at what is really on disk and to hold locks.
class RawDatabase {
  public:
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &database_); }
    ~RawDatabase() { sqlite3_close(database_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(database_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // key -> "<storage class>:<value>"
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database_, "SELECT key, typeof(value) || ':' || value FROM preference", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* database_ = nullptr;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff offset = 0) {
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!stream) stream.open(file, std::ios::binary | std::ios::out);
    stream.seekp(offset);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("store-test-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        file_ = folder_ / "data" / "prefs.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(file_.parent_path())) {
            if (item.path().filename().string().find(".corrupt-") != std::string::npos) {
                files.push_back(item.path());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirTypeAcrossReopen) {
    {
        auto store = PreferenceStore::OpenFile(file_);
        ASSERT_FALSE(store->IsInMemory());
        store->SetInt("Currency", -2147483647 - 1);
        store->SetInt("currency", 7);
        store->SetFloat("MusicVolume", 0.1f);
        store->SetFloat("Huge", 3.0e38f);
        store->SetString("SelectedScene", "Highway \xC3\xA9t\xC3\xA9");
        store->SetString("Digits", "12");
        store->SetString("Empty", "");
        store->CommitPending();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    EXPECT_EQ(RawDatabase(file_).Rows(), (std::map<std::string, std::string>{
                                             {"Currency", "integer:-2147483648"},
                                             {"Digits", "text:12"},
                                             {"Empty", "text:"},
                                             {"Huge", "real:3.00000000549776e+38"},
                                             {"MusicVolume", "real:0.100000001490116"},
                                             {"SelectedScene", "text:Highway \xC3\xA9t\xC3\xA9"},
                                             {"currency", "integer:7"},
                                         }));
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_EQ(store->GetInt("Currency"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("currency"), 7);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(store->GetFloat("Huge"), 3.0e38f);
    EXPECT_EQ(store->GetString("SelectedScene"), "Highway \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(store->GetString("Digits"), "12");
    EXPECT_EQ(store->GetInt("Digits", -5), -5);
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_FALSE(store->HasKey("CURRENCY"));
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeOrAMissingKeyGivesTheDefault) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("int", 5);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "text");
    for (const char* key : {"int", "float", "string", "missing"}) {
        SCOPED_TRACE(key);
        const std::string_view name(key);
        EXPECT_EQ(store->GetInt(key, -1), name == "int" ? 5 : -1);
        EXPECT_EQ(store->GetFloat(key, -1.0f), name == "float" ? 2.5f : -1.0f);
        EXPECT_EQ(store->GetString(key, "none"), name == "string" ? "text" : "none");
        EXPECT_EQ(store->HasKey(key), name != "missing");
    }
    // A later write may change the type; only the new type reads back.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_F(PreferenceStoreTest, WritesAreVisibleAtOnceAndReachTheFileOnlyOnCommit) {
    auto store = PreferenceStore::OpenFile(file_);
    RawDatabase disk(file_);
    store->SetInt("AdCounter", 3);
    store->SetInt("AdCounter", 4);
    EXPECT_EQ(store->GetInt("AdCounter"), 4);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(disk.Rows().empty());
    store->CommitPending();
    EXPECT_EQ(disk.Rows(), (std::map<std::string, std::string>{{"AdCounter", "integer:4"}}));

    store->DeleteKey("AdCounter");
    EXPECT_FALSE(store->HasKey("AdCounter"));
    EXPECT_EQ(disk.Rows().size(), 1u);
    store->CommitPending();
    EXPECT_TRUE(disk.Rows().empty());
}

TEST_F(PreferenceStoreTest, DeletesAndDeleteAllPersist) {
    {
        auto store = PreferenceStore::OpenFile(file_);
        for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
        store->CommitPending();
        store->DeleteKey("a");
        store->DeleteKey("b");
        store->SetInt("b", 2);  // deleted and set again within one frame: the set wins
        store->CommitPending();
    }
    {
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        EXPECT_EQ(store->GetInt("c"), 1);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("c"));
        store->SetString("d", "after");
        store->CommitPending();
    }
    EXPECT_EQ(RawDatabase(file_).Rows(), (std::map<std::string, std::string>{{"d", "text:after"}}));
}

TEST_F(PreferenceStoreTest, DroppingTheStoreCommitsWhatIsPending) {
    PreferenceStore::OpenFile(file_)->SetInt("NitroCharges", 2);
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("NitroCharges"), 2);
}

TEST_F(PreferenceStoreTest, SaveLeavesTheWholeStateInTheDatabaseFile) {
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("RemoveAds", 1);
    store->CommitPending();
    store->SetFloat("MasterVolume", 0.5f);
    store->Save();
    EXPECT_FALSE(store->HasPendingChanges());
    // The database file alone, without its log, must hold both commits.
    const fs::path copy = folder_ / "copy.db";
    fs::copy_file(file_, copy);
    auto reopened = PreferenceStore::OpenFile(copy);
    EXPECT_EQ(reopened->GetInt("RemoveAds"), 1);
    EXPECT_EQ(reopened->GetFloat("MasterVolume"), 0.5f);
}

TEST_F(PreferenceStoreTest, InMemoryStoreKeepsValuesAcrossCommits) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_TRUE(store->IsInMemory());
    store->SetInt("keep", 1);
    store->SetInt("drop", 2);
    store->DeleteKey("drop");
    store->CommitPending();
    store->Save();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("keep"), 1);
    EXPECT_FALSE(store->HasKey("drop"));
    store->DeleteAll();
    store->CommitPending();
    EXPECT_FALSE(store->HasKey("keep"));
}

// A child process commits frames as fast as it can and is killed at random moments; every frame keeps the
// counter and the payload keys in agreement, so any torn commit shows up as a mismatch.
[[noreturn]] void CommitFramesForever(const fs::path& file, int readyPipe) {
    alarm(20);  // the parent kills us long before; this only stops an orphan
    auto store = PreferenceStore::OpenFile(file);
    int counter = store->GetInt("counter");
    for (bool first = true;; first = false) {
        ++counter;
        store->SetInt("counter", counter);
        store->SetFloat("half", static_cast<float>(counter) * 0.5f);
        for (int k = 0; k < 8; ++k) {
            store->SetString("payload" + std::to_string(k),
                             std::to_string(counter) + ":" + std::to_string(k));
        }
        store->CommitPending();
        if (counter % 16 == 0) store->Save();
        if (first && write(readyPipe, "x", 1) != 1) _exit(1);
    }
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheLastCommittedFrame) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int previousCounter = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            CommitFramesForever(file_, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_FALSE(store->IsInMemory());
        const int counter = store->GetInt("counter");
        EXPECT_GT(counter, previousCounter);
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(counter) * 0.5f);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(store->GetString("payload" + std::to_string(k)),
                      std::to_string(counter) + ":" + std::to_string(k));
        }
        previousCounter = counter;
    }
    EXPECT_TRUE(AsideFiles().empty());
}

struct Damage {
    const char* name;
    std::string bytes;
    std::streamoff offset;  // written over a real store at this offset; -1 makes a file of only these bytes
};

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const Damage& damage = GetParam();
    fs::create_directories(file_.parent_path());
    if (damage.offset < 0) {
        WriteBytes(file_, damage.bytes);
    } else {
        auto store = PreferenceStore::OpenFile(file_);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    if (damage.offset >= 0) WriteBytes(file_, damage.bytes, damage.offset);
    const std::string broken = ReadBytes(file_);

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "corrupt-" + std::to_string(time)));
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("fresh", time);
        store->CommitPending();
        EXPECT_EQ(PreferenceStore::OpenFile(folder_ / "check.db")->GetInt("fresh", -1), -1);
        store.reset();
        EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("fresh"), time);
        // Break the fresh file the same way, so the second round finds a second aside name.
        fs::remove(file_);
        WriteBytes(file_, broken);
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[0].filename(), "prefs.db.corrupt-1");
    EXPECT_EQ(aside[1].filename(), "prefs.db.corrupt-2");
    for (const fs::path& file : aside) EXPECT_EQ(ReadBytes(file), broken);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(Damage{"Garbage", std::string(5000, '\x5A') + "not a preference file", -1},
                      Damage{"GarbageAfterHeader",
                             std::string("SQLite format 3\0", 16) + std::string(200, '\xFF'), -1},
                      Damage{"DamagedPage", std::string(1024, '\xA5'), 3 * 4096 + 512}),
    [](const ::testing::TestParamInfo<Damage>& test) { return std::string(test.param.name); });

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemory) {
    fs::create_directories(folder_);
    WriteBytes(folder_ / "data", "a file where the folder should be");
    LogCapture capture;
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(store->IsInMemory());
    store->SetInt("Currency", 10);
    store->Save();
    EXPECT_EQ(store->GetInt("Currency"), 10);
    EXPECT_EQ(ReadBytes(folder_ / "data"), "a file where the folder should be");
}

TEST_F(PreferenceStoreTest, FileHeldByAnotherProcessIsNotMovedAside) {
    PreferenceStore::OpenFile(file_)->SetInt("Currency", 10);
    RawDatabase other(file_);
    other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
    LogCapture capture;
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "in use"));
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceStoreTest, FailedCommitIsLoggedOnceAndRetried) {
    auto store = PreferenceStore::OpenFile(file_);
    LogCapture capture;
    {
        RawDatabase other(file_);
        other.Exec("BEGIN IMMEDIATE;");
        store->CommitPending();  // nothing pending: no transaction is even tried
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
        store->SetInt("Currency", 1);
        store->CommitPending();
        store->SetInt("Currency", 2);
        store->DeleteAll();
        store->SetString("SelectedScene", "Night");
        store->CommitPending();
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(store->GetString("SelectedScene"), "Night");
    }
    store->CommitPending();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "succeed again"));
    EXPECT_EQ(RawDatabase(file_).Rows(),
              (std::map<std::string, std::string>{{"SelectedScene", "text:Night"}}));
}

}  // namespace
}  // namespace platform
