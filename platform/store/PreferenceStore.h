#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Persistent key-value preferences with int, float and string values under literal, case-sensitive keys.
//
// Reads are served from memory. Writes change memory at once and are remembered as pending until
// CommitPending() writes them all in one SQLite transaction; the engine calls it at the end of every frame,
// so a crash loses at most one frame of changes. Save() also makes the committed state durable.
//
// Nothing here throws or crashes on storage trouble. Only a file that SQLite finds damaged (or that fails
// the integrity check), or one whose table is not this store's (another shape, a view), is moved aside,
// and the store starts empty. A file that cannot be opened for any other reason (a full disk, a lock held
// elsewhere, no write access) is left exactly as it is and the store lives in memory only, saying so; a
// read-only file still shows what it holds. A commit waits a bounded time for a lock held elsewhere; a
// failed one is logged and its changes stay pending for the next. Reading a key with another type than it
// holds logs a warning once and gives the default, except a text that reads as an integer, which an int
// read takes as that integer; the stored value stays as it is until the key is written. Main thread only.
class PreferenceStore {
  public:
    // A store without a file, as tests and a store whose file cannot be opened use.
    static std::unique_ptr<PreferenceStore> OpenInMemory();
    // Opens or creates the store file, creating missing parent folders.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);

    // Commits what is still pending, so dropping a store never loses writes.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A missing key, or one written with another type (which logs a warning), reads as the default; an
    // int read takes a text that reads as an integer ("500", "-3") as that integer, with a warning.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    // Whether the key holds an int as written by SetInt, not a text of one: for a record that counts only
    // as this game writes it.
    bool HoldsInt(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending set and delete in one transaction; no I/O when nothing is pending. It waits
    // briefly for a lock held elsewhere, and not at all while commits keep failing. On failure the error
    // is logged (once per run of failures) and the changes stay pending for the next call.
    void CommitPending();
    // Commits (waiting longer for a lock) and then makes everything committed so far durable on disk, in
    // the log. False, with an error logged, when that failed; whatever could not be committed stays
    // pending. Also false (logged when it opened) for a store whose file could not be opened. The log is
    // then copied into the database file without waiting: while another connection reads, the copy waits
    // for a later save, which is no failure, as the log keeps every commit.
    bool Save();

    bool IsInMemory() const { return database_ == nullptr; }
    // Whether what is written now may be lost: the last commit into the file failed, or the file could
    // not be opened and the store lives in memory only. A store meant to live in memory loses nothing.
    bool SavingFails() const { return commitFailing_ || (backedByFile_ && database_ == nullptr); }
    bool HasPendingChanges() const { return deleteAllPending_ || !dirty_.empty(); }
    // How many sets and deletes the store took: a reader that keeps what it read knows it is still what
    // the store holds while this count stays the same.
    std::uint64_t Writes() const { return writes_; }

  private:
    using Value = std::variant<int, float, std::string>;

    struct Entry {
        Value value;
        bool deleted = false;             // deleted in memory, the row still to be removed
        bool dirty = false;               // listed in dirty_
        mutable bool typeWarned = false;  // a read with another type has been logged
    };
    using EntryMap = std::map<std::string, Entry, std::less<>>;

    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
    using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // The outcome of trying one file: the error code and message when it failed.
    struct OpenResult {
        int code = 0;
        std::string message;
        bool foreign = false;  // the file is a database, but its table is not this store's
    };

    PreferenceStore() = default;

    OpenResult OpenDatabase(const std::filesystem::path& file);
    OpenResult CheckShape();
    OpenResult LoadRows();
    void CloseDatabase();
    bool Commit(int busyMilliseconds, bool reportEveryFailure);
    bool WritePending(int busyMilliseconds);
    bool Step(sqlite3_stmt* statement);
    int SyncLog();
    void CopyLogIntoDatabase();
    void Touch(EntryMap::iterator entry);
    Entry& Assign(std::string_view key);
    template <typename T>
    T Read(std::string_view key, T defaultValue) const;

    EntryMap entries_;
    std::vector<EntryMap::iterator> dirty_;  // kept between commits so a commit does not allocate
    bool deleteAllPending_ = false;
    std::uint64_t writes_ = 0;
    bool commitFailing_ = false;  // logs one error per run of failed commits, not one per frame
    bool logUnsynced_ = false;    // commits since the log was last made durable
    bool copyDeferred_ = false;   // the last save could not copy the whole log into the database
    bool backedByFile_ = false;   // opened for a file, so living in memory means nothing is kept
    std::string lastError_;       // why the last commit failed

    DatabaseHandle database_;
    StatementHandle begin_;
    StatementHandle commit_;
    StatementHandle rollback_;
    StatementHandle upsert_;
    StatementHandle deleteOne_;
    StatementHandle deleteEvery_;
};

}  // namespace platform
