/*
 * Runs the preference store against real SQLite files in a temporary folder and checks what
 * reaches the disk, what a read gives back and what is logged. The fixture supplies a path; a test
 * drives the store through it and often inspects the same file through a second, raw connection or
 * as plain bytes, so a value held only in the store's memory cannot pass for a saved one.
 * Parameterised tests run one body over a table of damaged files, foreign schemas, open faults,
 * commit faults or mistyped values. Scopes matter throughout: dropping a store commits what is
 * pending and closes the file, and a lock held elsewhere ends with the connection that holds it.
 */
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreLock.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TempFolder.h"
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A second connection to a store file, to look at what is really on disk and to hold locks.
class RawDatabase {
  public:
    // sqlite3_open creates a missing file but not a missing folder, so a test that starts with
    // this connection has to create the data folder first.
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &database_); }
    // Closing rolls back a transaction that is still open and so releases its locks. The lock
    // tests rely on this: they drop the object instead of sending COMMIT.
    ~RawDatabase() { sqlite3_close(database_); }
    // A copy would close the same handle twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // ASSERT_EQ needs a void function and returns from this one only; after a failing statement
    // the calling test is marked as failed but runs on.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(database_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // key -> "<storage class>:<value>"
    std::map<std::string, std::string> Rows() {
        // The map orders keys by their bytes, so a comparison does not depend on row order, and
        // "Currency" and "currency" stay two entries.
        std::map<std::string, std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // SQLite builds the text itself: the integer 7 becomes "integer:7" and the text 12 becomes
        // "text:12", which keeps a number apart from a text that looks like one. If the table does
        // not exist, prepare leaves the statement null, the first step returns an error and the
        // result is an empty map, the same as for an empty table.
        sqlite3_prepare_v2(database_, "SELECT key, typeof(value) || ':' || value FROM preference", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The column pointers are valid only until the next step, so both texts are copied
            // into strings here.
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        // Finalizing ends the read, so an idle connection holds no old snapshot and the next call
        // sees the newest commit. An unfinalized statement would also make sqlite3_close refuse to
        // close.
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* database_ = nullptr;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Opening with in and out keeps the existing contents, so only the bytes from the offset onwards
// are replaced and a longer file keeps its tail. DamagedPage needs this to spoil the middle of a
// real database.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff offset = 0) {
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    // The in and out mode fails on a missing file; out alone creates it. A successful open also
    // clears the stream's error state.
    if (!stream) stream.open(file, std::ios::binary | std::ios::out);
    stream.seekp(offset);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// GoogleTest builds a new fixture for every test, so each one starts with its own path. The
// fixture does not create the data folder: the store does so when it opens, and a test that writes
// the file earlier has to do it itself.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { file_ = folder_ / "data" / "prefs.db"; }

    // Finds files set aside as corrupt; those set aside as foreign carry another suffix and are
    // not listed. The folder must exist, or the iterator throws. Sorting is by text, which matches
    // the numbering up to 9, since "-10" would come before "-2".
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

    // Declared before folder_, whose initializer reads it; members are initialized in the order of
    // declaration.
    test_support::TempFolder temp_;
    fs::path folder_ = temp_.path();
    fs::path file_;
};

// The values sit at the edges of each type: the smallest int, a float near the top of its range,
// non-ASCII UTF-8, a text made of digits and an empty text. Two keys differ only in case and must
// not share a row.
TEST_F(PreferenceStoreTest, ValuesKeepTheirTypeAcrossReopen) {
    {
        auto store = PreferenceStore::OpenFile(file_);
        ASSERT_FALSE(store->IsInMemory());
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // not be an int literal.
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
    // The store is closed by now, so these rows come from the disk. A float is stored widened to a
    // double: 0.1f shows as 0.100000001490116, and narrowing it again gives exactly 0.1f, which is
    // why the reads below can compare with ==.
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
    EXPECT_EQ(store->GetInt("Digits", -5), 12);  // a text of an integer, read as an int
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
        // Comparing two const char* would compare addresses; the string_view compares the
        // characters.
        const std::string_view name(key);
        // Each key is read as all three types, and the defaults -1, -1.0f and "none" differ from
        // the stored values, so a default cannot be mistaken for a hit. There is no conversion
        // between int and float: "float" holds 2.5 and still reads as -1 here.
        EXPECT_EQ(store->GetInt(key, -1), name == "int" ? 5 : -1);
        EXPECT_EQ(store->GetFloat(key, -1.0f), name == "float" ? 2.5f : -1.0f);
        EXPECT_EQ(store->GetString(key, "none"), name == "string" ? "text" : "none");
        EXPECT_EQ(store->HasKey(key), name != "missing");
        EXPECT_EQ(store->HoldsInt(key), name == "int");
    }
    // A text of an integer reads as one, but is no int as such.
    store->SetString("digits", "12");
    EXPECT_EQ(store->GetInt("digits"), 12);
    EXPECT_FALSE(store->HoldsInt("digits"));
    // A later write may change the type; only the new type reads back.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_F(PreferenceStoreTest, WritesAreVisibleAtOnceAndReachTheFileOnlyOnCommit) {
    auto store = PreferenceStore::OpenFile(file_);
    // Opened after the store, on the same file, so it sees what the store has committed and
    // nothing that is still pending.
    RawDatabase disk(file_);
    store->SetInt("AdCounter", 3);
    store->SetInt("AdCounter", 4);
    EXPECT_EQ(store->GetInt("AdCounter"), 4);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(disk.Rows().empty());
    store->CommitPending();
    // Two writes to one key before the commit end up as one row with the later value.
    EXPECT_EQ(disk.Rows(), (std::map<std::string, std::string>{{"AdCounter", "integer:4"}}));

    store->DeleteKey("AdCounter");
    EXPECT_FALSE(store->HasKey("AdCounter"));
    // A delete waits for the commit just as a write does: the key is already gone for the store
    // while its row is still on disk.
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
        // The order counts: DeleteAll removes what was there before it, and "d", set afterwards
        // but in the same commit, must survive.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("c"));
        store->SetString("d", "after");
        store->CommitPending();
    }
    EXPECT_EQ(RawDatabase(file_).Rows(), (std::map<std::string, std::string>{{"d", "text:after"}}));
}

TEST_F(PreferenceStoreTest, DroppingTheStoreCommitsWhatIsPending) {
    // The temporary store is destroyed at the end of this statement, so its commit is done before
    // the next line opens the file again.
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
    // The copy is taken while the store is still open, so it is Save and not the closing of the
    // connection that must have moved the commits out of the log. CommitPending alone would not
    // guarantee that.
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
    // With no file to write to, a commit still has to clear the pending state without losing the
    // values. "drop" was set and deleted before this first commit and must not come back through
    // it.
    store->CommitPending();
    store->Save();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_FALSE(store->SavingFails()) << "a store meant for memory loses nothing";
    EXPECT_EQ(store->GetInt("keep"), 1);
    EXPECT_FALSE(store->HasKey("drop"));
    store->DeleteAll();
    store->CommitPending();
    EXPECT_FALSE(store->HasKey("keep"));
}

// A child process owns the folder as the game does and commits frames as fast as it can until it is killed
// at a random moment. Every frame keeps the counter, the payload keys and the presence of "toggle" in
// agreement, so a torn commit shows up as a mismatch; each round's first frame leaves a key of its own,
// which every later round must still find.
[[noreturn]] void CommitFramesForever(const fs::path& file, int round, int readyPipe) {
    // The lock is taken before the store is opened, and the child leaves without a ready byte if
    // it cannot get it. _exit ends the process without running exit handlers or destructors.
    const StoreLock::Result owner = StoreLock::Acquire(file);
    if (!owner.lock) _exit(1);
    auto store = PreferenceStore::OpenFile(file);
    // Still pending here, so it goes into the same commit as this round's first frame.
    store->SetInt("round" + std::to_string(round), round);
    // Counting goes on from the last committed frame of the round before, which lets the parent
    // demand a larger counter each time.
    int counter = store->GetInt("counter");
    for (bool first = true;; first = false) {
        ++counter;
        store->SetInt("counter", counter);
        // Half of an int is exact in a float while the counter stays below 2^24, so the parent can
        // compare with ==.
        store->SetFloat("half", static_cast<float>(counter) * 0.5f);
        for (int k = 0; k < 8; ++k) {
            store->SetString("payload" + std::to_string(k),
                             std::to_string(counter) + ":" + std::to_string(k));
        }
        // Alternating between a set and a delete puts both kinds of change into the commits. After
        // frame 8 the key holds 8, after frame 9 it is absent.
        if (counter % 2 == 0) {
            store->SetInt("toggle", counter);
        } else {
            store->DeleteKey("toggle");
        }
        store->CommitPending();
        // Every sixteenth frame also saves, so a kill may land in the middle of a save as well as
        // in a plain commit.
        if (counter % 16 == 0) store->Save();
        // Reported only after the first commit, so once the parent has seen the byte, this round's
        // key and a higher counter are certain to be stored.
        if (first && write(readyPipe, "x", 1) != 1) _exit(1);
    }
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheLastCommittedFrame) {
    // The fixed seed gives the same delays in every run, though the frame a kill lands in still
    // depends on timing.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int previousCounter = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        test_support::ChildProcess game([&](int ready) { CommitFramesForever(file_, round, ready); });
        ASSERT_TRUE(game.WaitReady());
        // Between 0 and 15 ms of further commits, so that the kills fall at different points of
        // the writer's loop.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_TRUE(game.Kill());

        // The dead game left the folder free.
        EXPECT_TRUE(StoreLock::Acquire(file_).lock);
        // Opening after a kill has to be silent: a cut-off commit is an ordinary case for the log
        // and no reason for an error or an aside file.
        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_FALSE(store->IsInMemory());
        const int counter = store->GetInt("counter");
        // Strictly greater, because the child commits at least one frame before it reports ready.
        EXPECT_GT(counter, previousCounter);
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(counter) * 0.5f);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(store->GetString("payload" + std::to_string(k)),
                      std::to_string(counter) + ":" + std::to_string(k));
        }
        // The expected value follows from the counter alone: 8 for counter 8, and the default -1
        // for counter 9, whose frame deleted the key.
        EXPECT_EQ(store->GetInt("toggle", -1), counter % 2 == 0 ? counter : -1);
        // Goes over the keys of all rounds so far, so a recovery that fell back to an older state
        // of the file would show up here.
        for (int earlier = 0; earlier <= round; ++earlier) {
            EXPECT_EQ(store->GetInt("round" + std::to_string(earlier), -1), earlier);
        }
        previousCounter = counter;
    }
    EXPECT_TRUE(AsideFiles().empty());
}

struct Damage {
    const char* name;
    // A std::string with an explicit length, because the bytes may contain zeros.
    std::string bytes;
    std::streamoff offset;  // written over a real store at this offset; -1 makes a file of only these bytes
};

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

// Runs the store twice over the same broken bytes. Each time the file must be moved away
// unchanged, a usable empty store must take its place, and the second aside file must not replace
// the first.
TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const Damage& damage = GetParam();
    fs::create_directories(file_.parent_path());
    if (damage.offset < 0) {
        WriteBytes(file_, damage.bytes);
    } else {
        auto store = PreferenceStore::OpenFile(file_);
        // 400 entries of at least 44 characters come to more than 17,600 bytes, so the damage at
        // offset 12,800 falls inside the file and does not merely extend it.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Done only after the block above has closed the store, since its closing commit would
    // otherwise still write to the file after the damage.
    if (damage.offset >= 0) WriteBytes(file_, damage.bytes, damage.offset);
    // Kept both to break the file again for the second round and to compare with the aside files
    // at the end.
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
        // A store on another path must not see the value, so nothing is shared between stores
        // within the process.
        EXPECT_EQ(PreferenceStore::OpenFile(folder_ / "check.db")->GetInt("fresh", -1), -1);
        // Closed before the file is opened again, so the next line reads what was written to disk,
        // and before the file is removed below.
        store.reset();
        EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("fresh"), time);
        // Break the fresh file the same way, so the second round finds a second aside name.
        fs::remove(file_);
        // The file was removed first because WriteBytes keeps whatever lies beyond the bytes it
        // writes, and the fresh database may be longer.
        WriteBytes(file_, broken);
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[0].filename(), "prefs.db.corrupt-1");
    EXPECT_EQ(aside[1].filename(), "prefs.db.corrupt-2");
    // The aside files match byte for byte, so the store neither repaired nor rewrote anything
    // before moving them.
    for (const fs::path& file : aside) EXPECT_EQ(ReadBytes(file), broken);
}

// The three cases fail at different depths: no database header at all, the right header followed
// by rubbish, and a real database with 1,024 bytes spoiled 512 bytes past the third 4,096-byte
// block. The explicit length 16 keeps the zero byte that ends the header text.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(Damage{"Garbage", std::string(5000, '\x5A') + "not a preference file", -1},
                      Damage{"GarbageAfterHeader",
                             std::string("SQLite format 3\0", 16) + std::string(200, '\xFF'), -1},
                      Damage{"DamagedPage", std::string(1024, '\xA5'), 3 * 4096 + 512}),
    [](const ::testing::TestParamInfo<Damage>& test) { return std::string(test.param.name); });

// Database files of another program's making, where this store's table should be.
struct ForeignShape {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and must be unique within the table.
    const char* name;
    const char* schema;
    const char* reason;  // what the error names
};

class ForeignFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<ForeignShape> {};

TEST_P(ForeignFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    fs::create_directories(file_.parent_path());
    // The temporary connection closes at the end of the statement, so the schema is on disk before
    // the bytes are read.
    RawDatabase(file_).Exec(GetParam().schema);
    const std::string foreign = ReadBytes(file_);
    {
        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        // An ASSERT, because the failure message below takes the first error line by index.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not a preference store of this game"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason))
            << capture.Lines(LogLevel::Error)[0];
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved it to '" + file_.string() + ".foreign-1'"));
        EXPECT_FALSE(store->IsInMemory());
        // Two saves in a row show that the replacement file keeps working after its first commit.
        for (int coins : {100, 225}) {
            store->SetInt("Currency", coins);
            EXPECT_TRUE(store->Save());
        }
    }
    // += on a path appends to the file name, where / would name a file inside it. The cast makes a
    // copy, so file_ stays as it is.
    EXPECT_EQ(ReadBytes(fs::path(file_) += ".foreign-1"), foreign);
    EXPECT_EQ(RawDatabase(file_).Rows(), (std::map<std::string, std::string>{{"Currency", "integer:225"}}));
    // The second open must accept the replacement as the store's own file: nothing is logged and
    // no second foreign file appears.
    LogCapture capture;
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("Currency"), 225);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".foreign-2"));
}

// Each shape takes the name the store's table needs. SQLite ignores case in table names, so
// "Preference" counts as well, and tables, views and indexes share one set of names. The column
// shapes differ in names, number, key or type; an INTEGER column would turn the text '12' into a
// number, so values would not keep their type. The expected reason shows the columns found,
// without the NOT NULL.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ForeignFileTest,
    ::testing::Values(
        ForeignShape{"OtherColumns", "CREATE TABLE preference (name TEXT PRIMARY KEY, data);",
                     "(name TEXT PRIMARY KEY, data)"},
        ForeignShape{"AColumnMore",
                     "CREATE TABLE preference (key TEXT PRIMARY KEY, value, changed NOT NULL);",
                     "(key TEXT PRIMARY KEY, value, changed)"},
        ForeignShape{
            "NoPrimaryKey",
            "CREATE TABLE preference (key TEXT, value); INSERT INTO preference VALUES ('Currency', 5);",
            "(key TEXT, value)"},
        ForeignShape{"TypedValue", "CREATE TABLE Preference (key TEXT PRIMARY KEY, value INTEGER);",
                     "(key TEXT PRIMARY KEY, value INTEGER)"},
        ForeignShape{
            "View",
            "CREATE TABLE other (k, v); CREATE VIEW preference AS SELECT k AS key, v AS value FROM other;",
            "'preference' is a view"},
        ForeignShape{"IndexOfThatName", "CREATE TABLE other (k, v); CREATE INDEX preference ON other (k);",
                     "'preference' is an index"}),
    [](const ::testing::TestParamInfo<ForeignShape>& test) { return std::string(test.param.name); });

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemory) {
    fs::create_directories(folder_);
    // A plain file takes the folder's name, so the folder for the database cannot be created.
    WriteBytes(folder_ / "data", "a file where the folder should be");
    LogCapture capture;
    auto store = PreferenceStore::OpenFile(file_);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(store->IsInMemory());
    store->SetInt("Currency", 10);
    store->Save();
    EXPECT_EQ(store->GetInt("Currency"), 10);
    // The store must leave the obstacle alone and not clear it away to make room.
    EXPECT_EQ(ReadBytes(folder_ / "data"), "a file where the folder should be");
}

// A store file opened read-only gets no log files of the store's making: they would be read-only like
// the file and keep every commit out once the file is writable again.
TEST_F(PreferenceStoreTest, AReadOnlyFileIsLeftWithoutLogFilesOfTheStoresMaking) {
    {
        auto store = PreferenceStore::OpenFile(file_);
        store->SetInt("Currency", 5);
        ASSERT_TRUE(store->Save());
    }
    const auto logFiles = [this] {
        return fs::exists(file_.string() + "-wal") || fs::exists(file_.string() + "-shm");
    };
    // A clean close of the last connection removes the log files. This checks the starting point,
    // so that any found later must come from the read-only open.
    ASSERT_FALSE(logFiles());
    {
        // Declared before the store, so it is destroyed after it and stays in place for as long as
        // the store uses the file.
        FaultyVfs vfs;
        vfs.databaseReadOnly = true;
        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "the file is read-only"));
        EXPECT_EQ(store->GetInt("Currency"), 5);
        // Checked while the store is still open, since closing might remove the files and hide
        // them.
        EXPECT_FALSE(logFiles());
    }
    // The fault ended with the block, so the file is writable again and a save has to reach it.
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Currency", 6);
    EXPECT_TRUE(store->Save());
}

// Ways a healthy store file cannot be opened that say nothing about its contents.
struct OpenFault {
    const char* name;
    // Returns what keeps the fault up, if anything, until the store has been dropped.
    std::function<std::shared_ptr<void>(const fs::path& file, FaultyVfs& vfs)> apply;
    bool showsStoredValues;  // the file can still be read
};

class UnopenableFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<OpenFault> {};

// Fills a healthy file, applies one fault and opens it. The store must run from memory, admit that
// saving fails and leave the file alone; after the fault a normal open finds the old value again.
TEST_P(UnopenableFileTest, KeepsItsBytesAndTheStoreRunsInMemory) {
    {
        auto store = PreferenceStore::OpenFile(file_);
        store->SetInt("Currency", 1234);
        for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), "value");
        ASSERT_TRUE(store->Save());
    }
    // Read after the store has closed, so no open connection can change the file between this copy
    // and the fault.
    const std::string before = ReadBytes(file_);
    {
        FaultyVfs vfs;
        // Declared before the store, so it is released after it: a lock held here outlasts the
        // store's last attempt to write.
        const std::shared_ptr<void> fault = GetParam().apply(file_, vfs);
        LogCapture capture;
        auto store = PreferenceStore::OpenFile(file_);
        EXPECT_TRUE(store->IsInMemory());
        // This sets the fallback apart from OpenInMemory, where SavingFails is false because
        // nothing was meant to reach a file.
        EXPECT_TRUE(store->SavingFails()) << "what is written now is lost at the end";
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "memory only"));
        // Only the read-only file can still be read, so it gives 1234; in the other cases the key
        // is unknown and the default 0 comes back.
        EXPECT_EQ(store->GetInt("Currency"), GetParam().showsStoredValues ? 1234 : 0);
        store->SetInt("Currency", 99);
        store->CommitPending();
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->GetInt("Currency"), 99);
    }
    // Clears the directory that one of the faults puts in the log's place, which would also block
    // the last open. In cases where nothing is there, the call does nothing.
    fs::remove_all(file_.string() + "-wal");
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the whole
    // binary contents.
    EXPECT_TRUE(ReadBytes(file_) == before) << "the store file changed";
    EXPECT_TRUE(AsideFiles().empty());
    // 1234 and not 99: what was written during the fault lived in memory only.
    EXPECT_EQ(PreferenceStore::OpenFile(file_)->GetInt("Currency"), 1234);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnopenableFileTest,
    ::testing::Values(OpenFault{"DirectoryWhereTheLogBelongs",
                                [](const fs::path& file, FaultyVfs&) -> std::shared_ptr<void> {
                                    // SQLite cannot open a directory as its log file, and the
                                    // directory outlives the fault function, so there is nothing
                                    // to hand back.
                                    fs::create_directory(file.string() + "-wal");
                                    return nullptr;
                                },
                                false},
                      // A full disk (or one out of inodes) at start: the log cannot be created.
                      OpenFault{"LogCannotBeCreated",
                                [](const fs::path&, FaultyVfs& vfs) -> std::shared_ptr<void> {
                                    vfs.failOpenSuffix = "-wal";
                                    return nullptr;
                                },
                                false},
                      OpenFault{"ReadErrors",
                                [](const fs::path&, FaultyVfs& vfs) -> std::shared_ptr<void> {
                                    vfs.readError = SQLITE_IOERR_READ;
                                    return nullptr;
                                },
                                false},
                      OpenFault{"ReadOnlyFile",
                                [](const fs::path&, FaultyVfs& vfs) -> std::shared_ptr<void> {
                                    vfs.databaseReadOnly = true;
                                    return nullptr;
                                },
                                true},
                      OpenFault{"LockedElsewhere",
                                [](const fs::path& file, FaultyVfs&) -> std::shared_ptr<void> {
                                    auto other = std::make_shared<RawDatabase>(file);
                                    // With a write-ahead log, BEGIN EXCLUSIVE by itself still lets
                                    // others read; the exclusive locking mode keeps them out
                                    // altogether, so even the stored values cannot be shown.
                                    other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
                                    // The shared_ptr<void> still runs RawDatabase's destructor, so
                                    // dropping it closes the connection and frees the lock.
                                    return other;
                                },
                                false}),
    [](const ::testing::TestParamInfo<OpenFault>& test) { return std::string(test.param.name); });

// Ways a commit into an open store can fail; each one can be mended.
struct CommitFault {
    const char* name;
    // Returns what keeps the fault up; dropping it, or the mend, ends the fault.
    std::function<std::shared_ptr<void>(const fs::path& file, FaultyVfs& vfs)> apply;
    std::function<void(const fs::path& file, FaultyVfs& vfs)> mend;
};

class FailingCommitTest : public PreferenceStoreTest, public ::testing::WithParamInterface<CommitFault> {};

// Commits a known state, applies a fault, and makes an update, a delete and an insert. The failed
// save must leave the file at the old state and the store at the new one, and after the mend a
// single save brings the file up to date.
TEST_P(FailingCommitTest, SaveReportsTheFailureAndKeepsEveryChangeForLater) {
    FaultyVfs vfs;
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Currency", 100);
    store->SetInt("AurexOwned", 1);
    ASSERT_TRUE(store->Save());
    // What the file must still hold after the failed save: both old rows, including the one whose
    // key has been deleted in the store.
    const std::map<std::string, std::string> committed = {{"AurexOwned", "integer:1"},
                                                          {"Currency", "integer:100"}};

    std::shared_ptr<void> fault = GetParam().apply(file_, vfs);
    store->SetInt("Currency", 250);
    store->DeleteKey("AurexOwned");
    store->SetString("SelectedScene", "HighwayNight");
    {
        LogCapture capture;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "save failed"));
        store->CommitPending();  // a frame's commit after the failed save adds no second error
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    }
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(store->SavingFails());
    EXPECT_EQ(store->GetInt("Currency"), 250);
    EXPECT_FALSE(store->HasKey("AurexOwned"));
    // Nothing of the three changes may show on disk, not even the delete, which some of the faults
    // would not have stopped by itself.
    EXPECT_EQ(RawDatabase(file_).Rows(), committed);

    // A fault ends either through its mend or by dropping what apply returned, so both are done
    // before the save is tried again.
    GetParam().mend(file_, vfs);
    fault.reset();
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_FALSE(store->SavingFails());
    EXPECT_EQ(RawDatabase(file_).Rows(),
              (std::map<std::string, std::string>{{"Currency", "integer:250"},
                                                  {"SelectedScene", "text:HighwayNight"}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingCommitTest,
                         ::testing::Values(
                             // Held past the save's busy timeout.
                             CommitFault{"LockHeldElsewhere",
                                         [](const fs::path& file, FaultyVfs&) -> std::shared_ptr<void> {
                                             auto other = std::make_shared<RawDatabase>(file);
                                             // Takes the write lock at once without writing
                                             // anything. With the write-ahead log others can still
                                             // read, so the test can look at the rows while the
                                             // save is blocked.
                                             other->Exec("BEGIN IMMEDIATE;");
                                             return other;
                                         },
                                         [](const fs::path&, FaultyVfs&) {}},
                             CommitFault{"DiskFull",
                                         [](const fs::path&, FaultyVfs& vfs) -> std::shared_ptr<void> {
                                             // The injected write error stays until the mend sets
                                             // it back to 0.
                                             vfs.writeError = SQLITE_FULL;
                                             return nullptr;
                                         },
                                         [](const fs::path&, FaultyVfs& vfs) { vfs.writeError = 0; }},
                             CommitFault{"TriggerAborts",
                                         [](const fs::path& file, FaultyVfs&) -> std::shared_ptr<void> {
                                             // The trigger is part of the database file, so it
                                             // stays in force after this connection has closed.
                                             // ABORT undoes only the refused INSERT and leaves the
                                             // transaction open, so the test also covers the
                                             // rolling back of changes that came before it.
                                             RawDatabase(file).Exec(
                                                 "CREATE TRIGGER refuse BEFORE INSERT ON preference "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
                                             return nullptr;
                                         },
                                         [](const fs::path& file, FaultyVfs&) {
                                             RawDatabase(file).Exec("DROP TRIGGER refuse;");
                                         }}),
                         [](const ::testing::TestParamInfo<CommitFault>& test) {
                             return std::string(test.param.name);
                         });

// A connection elsewhere that reads (a backup, a look with a database tool) keeps the log from being
// copied into the database file. A save is still a save: in the log, made durable there, at once.
TEST_F(PreferenceStoreTest, ASaveWhileAnotherConnectionReadsStaysInTheLogWithoutWaitingOrFailing) {
    FaultyVfs vfs;
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Currency", 100);
    ASSERT_TRUE(store->Save());
    auto reader = std::make_unique<RawDatabase>(file_);
    // A plain BEGIN takes no lock; it is the SELECT that starts the read and pins a snapshot,
    // which lasts until the connection is closed.
    reader->Exec("BEGIN; SELECT count(*) FROM preference;");
    LogCapture capture;
    for (const int coins : {250, 375, 500}) {
        SCOPED_TRACE(coins);
        store->SetInt("Currency", coins);
        store->CommitPending();
        // Taken after CommitPending, so the increase below can only come from the save, which has
        // nothing left to commit and must make the log durable all the same.
        const int syncs = vfs.logSyncs;
        EXPECT_TRUE(store->Save());
        EXPECT_GT(vfs.logSyncs, syncs) << "the commits are durable in the log";
    }
    EXPECT_EQ(vfs.sleptMicroseconds, 0) << "no save waited for the reader";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    // Three saves are held up by the reader but only one line is logged, so a long backup does not
    // fill the log.
    EXPECT_EQ(capture.Lines(LogLevel::Info),
              std::vector<std::string>{"Preferences: saved into the log; copying it into the database waits "
                                       "for a later save (another connection is reading)"});
    // A new connection reads the database together with its log and so sees 500, although the
    // database file alone does not hold it yet.
    EXPECT_EQ(RawDatabase(file_).Rows().at("Currency"), "integer:500");

    // Once the reader is done, the next save copies the log: the database file alone holds it all.
    reader.reset();
    EXPECT_TRUE(store->Save());
    const fs::path copy = folder_ / "copy.db";
    fs::copy_file(file_, copy);
    EXPECT_EQ(PreferenceStore::OpenFile(copy)->GetInt("Currency"), 500);
}

TEST_F(PreferenceStoreTest, ASaveThatCannotMakeTheLogDurableFailsAndTheNextSaveTriesAgain) {
    FaultyVfs vfs;
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Currency", 250);
    // From here on a sync fails, so the save may not report success even if its commit could be
    // written.
    vfs.syncError = SQLITE_IOERR_FSYNC;
    {
        LogCapture capture;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "save could not make the log durable"));
    }
    vfs.syncError = 0;
    const int syncs = vfs.logSyncs;
    EXPECT_TRUE(store->Save());
    // The count must grow, so the second save really syncs again and does not pass over what the
    // first one could not make durable.
    EXPECT_GT(vfs.logSyncs, syncs);
    EXPECT_EQ(RawDatabase(file_).Rows().at("Currency"), "integer:250");
}

TEST_F(PreferenceStoreTest, SaveWaitsForALockThatGoesAway) {
    auto store = PreferenceStore::OpenFile(file_);
    RawDatabase other(file_);
    // The lock is in place before the store has anything to save, so the save is bound to run into
    // it.
    other.Exec("BEGIN IMMEDIATE;");
    store->SetInt("Currency", 7);
    // Far shorter than the save's busy timeout.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Exec("COMMIT;");
    });
    // Kept in a variable so that the thread is joined before the result is checked; a std::thread
    // destroyed while still joinable ends the whole program.
    const bool saved = store->Save();
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(RawDatabase(file_).Rows(), (std::map<std::string, std::string>{{"Currency", "integer:7"}}));
}

// A value stored with another type than a read asks for, as another tool or an older writer leaves it.
struct StoredValue {
    const char* name;
    // Inserted into the statement as it stands, so the quotes decide the type: '500' is stored as
    // text, 7 as an integer.
    const char* literal;  // the stored value of "Currency", in SQL
    // Gives its result as a string, so that int, float and string reads fit into one table.
    std::function<std::string(const PreferenceStore&)> read;
    std::string expected;  // what the read gives
    std::string warning;
};

class StoredValueTest : public PreferenceStoreTest, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(StoredValueTest, IsReadWithOneWarningAndStaysStoredUntilTheKeyIsWritten) {
    const StoredValue& stored = GetParam();
    fs::create_directories(file_.parent_path());
    // Lets the store create the file and its table, and leaves a second, healthy key that must
    // read without a warning.
    PreferenceStore::OpenFile(file_)->SetInt("SelectedModeIndex", 1);
    RawDatabase(file_).Exec(
        (std::string("INSERT INTO preference VALUES ('Currency', ") + stored.literal + ");").c_str());
    const std::map<std::string, std::string> before = RawDatabase(file_).Rows();
    {
        auto store = PreferenceStore::OpenFile(file_);
        // Starts after the open, so what it records comes from the reads and the save.
        LogCapture capture;
        EXPECT_EQ(stored.read(*store), stored.expected);
        // The second read gives the same result without a second warning; the exact comparison of
        // the warning lines below depends on that.
        EXPECT_EQ(stored.read(*store), stored.expected);
        EXPECT_EQ(store->GetInt("SelectedModeIndex"), 1);
        EXPECT_EQ(capture.Lines(LogLevel::Warning), std::vector<std::string>{stored.warning});
        // A save must not write the converted value or the default back, as the rows compared
        // after the block show.
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(RawDatabase(file_).Rows(), before);
    auto store = PreferenceStore::OpenFile(file_);
    store->SetInt("Currency", 625);
    store->CommitPending();
    // An ordinary write replaces the mistyped value with one of the proper type.
    EXPECT_EQ(RawDatabase(file_).Rows().at("Currency"), "integer:625");
}

// The default -1 is not the number in any stored text, so a default cannot be taken for a
// successful conversion.
std::string ReadInt(const PreferenceStore& store) {
    return std::to_string(store.GetInt("Currency", -1));
}

// Puts together the full expected line, so a change of wording in the store has to be made here as
// well.
std::string Warning(const std::string& held, const char* wanted, const std::string& outcome) {
    return "Preferences: 'Currency' holds " + held + " where " + wanted + " is read; " + outcome;
}

std::string TheDefault(const char* value) {
    return std::string("using the default ") + value + " (the stored value stays until the key is written)";
}

// A text reads as an int only if all of it is a number within range: '-12' gives -12, while '5.5',
// ' 500' and '' give the default, and so does '2147483648', one above the largest int. Ints and
// floats are not converted into each other or into strings. The text with a line break is logged
// as \n, so a warning stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        StoredValue{"TextOfAnInteger", "'500'", ReadInt, "500",
                    Warning("the text \"500\"", "an int", "reading it as 500")},
        StoredValue{"TextOfANegativeInteger", "'-12'", ReadInt, "-12",
                    Warning("the text \"-12\"", "an int", "reading it as -12")},
        StoredValue{"TextOfAFraction", "'5.5'", ReadInt, "-1",
                    Warning("the text \"5.5\"", "an int", TheDefault("-1"))},
        StoredValue{"TextWithASpace", "' 500'", ReadInt, "-1",
                    Warning("the text \" 500\"", "an int", TheDefault("-1"))},
        StoredValue{"TextBeyondTheIntRange", "'2147483648'", ReadInt, "-1",
                    Warning("the text \"2147483648\"", "an int", TheDefault("-1"))},
        StoredValue{"TextOfNoNumber", "'lots\n'", ReadInt, "-1",
                    Warning("the text \"lots\\n\"", "an int", TheDefault("-1"))},
        StoredValue{"EmptyText", "''", ReadInt, "-1", Warning("the text \"\"", "an int", TheDefault("-1"))},
        StoredValue{"Float", "2.5", ReadInt, "-1", Warning("the float 2.5", "an int", TheDefault("-1"))},
        StoredValue{
            "IntReadAsFloat", "7",
            [](const PreferenceStore& store) { return fmt::format("{}", store.GetFloat("Currency", 0.5f)); },
            "0.5", Warning("the int 7", "a float", TheDefault("0.5"))},
        StoredValue{"IntReadAsString", "7",
                    [](const PreferenceStore& store) { return store.GetString("Currency", "none"); }, "none",
                    Warning("the int 7", "a string", TheDefault("\"none\""))}),
    [](const ::testing::TestParamInfo<StoredValue>& test) { return std::string(test.param.name); });

// Commits twice against a held lock and once after it is gone. The changes pile up meanwhile, the
// error is logged once and not per frame, and the first success is logged too.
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
        // Comes after both writes of Currency, so it cancels them while they are still pending;
        // only the scene set next may reach the file.
        store->DeleteAll();
        store->SetString("SelectedScene", "Night");
        store->CommitPending();
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(store->GetString("SelectedScene"), "Night");
    }
    // The other connection closed at the end of the block, which rolled back its transaction and
    // freed the lock.
    store->CommitPending();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "succeed again"));
    EXPECT_EQ(RawDatabase(file_).Rows(),
              (std::map<std::string, std::string>{{"SelectedScene", "text:Night"}}));
}

}  // namespace
}  // namespace platform
