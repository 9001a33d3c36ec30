#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {
namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class (INTEGER, REAL,
// TEXT) and a string such as "12" stays a string.
constexpr const char* kSetup =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS preference (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// How long a commit waits for a write lock that another connection holds before it gives up: a frame's
// commit only briefly (the next frame tries again), a save (pause, quit) long enough to outlast a
// passing writer.
constexpr int kFrameBusyMilliseconds = 50;
constexpr int kSaveBusyMilliseconds = 2000;

std::string ErrorText(sqlite3* database) {
    return database != nullptr ? sqlite3_errmsg(database) : "out of memory";
}

// Only a file that SQLite finds damaged is moved aside; any other failure (a full disk, missing rights,
// a lock, a directory where the log belongs) says nothing about the file's contents.
bool IsCorruption(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "an int", "a float", "a string": the type a read asks for.
const char* TypeName(std::size_t index) {
    constexpr const char* kNames[] = {"an int", "a float", "a string"};
    return kNames[index];
}

// A value as a warning shows it: numbers as they are, a text quoted with its special characters escaped.
template <typename Value>
std::string Shown(const Value& value) {
    return std::visit(
        [](const auto& held) {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string>) {
                return fmt::format("{:?}", held);
            } else {
                return fmt::format("{}", held);
            }
        },
        value);
}

// A held value as a warning names it: "the int 5", "the float 2.5", "the text "abc"" (quoted, escaped).
template <typename Value>
std::string Describe(const Value& value) {
    constexpr const char* kKinds[] = {"int", "float", "text"};
    return fmt::format("the {} {}", kKinds[value.index()], Shown(value));
}

// A text that is an integer and nothing else ("500", "-3"; not " 5", "5.0" or one beyond the int range).
std::optional<int> ReadInteger(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Renames the file (and its journal files, which belong to it) to the first free "<name>.<kind>-<n>".
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view kind) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += fmt::format(".{}-{}", kind, n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) break;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path from = file;
        from += suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) continue;
        std::filesystem::path to = aside;
        to += suffix;
        std::filesystem::rename(from, to, error);
        if (error) return std::nullopt;
    }
    return aside;
}

// The write-ahead log files of `file` that do not exist yet.
std::vector<std::filesystem::path> AbsentLogFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> absent;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path log = file;
        log += suffix;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(log, error))) absent.push_back(log);
    }
    return absent;
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::filesystem::path& file) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->backedByFile_ = true;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        Log::Error(
            "Preferences: cannot create the folder of '{}' ({}); keeping preferences in memory only, "
            "nothing of this run will be kept",
            file.string(), error.message());
        return store;
    }
    OpenResult result = store->OpenDatabase(file);
    if (result.code == SQLITE_OK) return store;
    if (!IsCorruption(result.code) && !result.foreign) {
        const char* what = (result.code & 0xFF) == SQLITE_BUSY || (result.code & 0xFF) == SQLITE_LOCKED
                               ? "it is in use"
                               : "the file is left as it is";
        Log::Error(
            "Preferences: cannot open '{}' ({}); {}, and preferences are kept in memory only, so "
            "nothing of this run will be kept",
            file.string(), result.message, what);
        return store;
    }
    // A store of another program's making is as useless here as a damaged one, and as worth keeping.
    const char* what = result.foreign ? "not a preference store of this game" : "damaged";
    const std::optional<std::filesystem::path> aside =
        MoveAside(file, result.foreign ? "foreign" : "corrupt");
    if (!aside) {
        Log::Error(
            "Preferences: '{}' is {} ({}) and cannot be moved aside; keeping preferences in memory only, "
            "nothing of this run will be kept",
            file.string(), what, result.message);
        return store;
    }
    Log::Error("Preferences: '{}' is {} ({}); moved it to '{}' and starting empty", file.string(), what,
               result.message, aside->string());
    result = store->OpenDatabase(file);
    if (result.code != SQLITE_OK) {
        Log::Error(
            "Preferences: cannot create '{}' ({}); keeping preferences in memory only, nothing of this "
            "run will be kept",
            file.string(), result.message);
    }
    return store;
}

PreferenceStore::~PreferenceStore() {
    CommitPending();
}

PreferenceStore::OpenResult PreferenceStore::OpenDatabase(const std::filesystem::path& file) {
    const std::vector<std::filesystem::path> newLogFiles = AbsentLogFiles(file);
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database_.reset(raw);
    if (code == SQLITE_OK) code = sqlite3_busy_timeout(raw, kSaveBusyMilliseconds);
    // The shape is checked before the setup writes anything (the journal mode) into a file not ours.
    OpenResult result = code == SQLITE_OK ? CheckShape() : OpenResult{code, ErrorText(raw)};
    code = result.code;
    if (code == SQLITE_OK) code = sqlite3_exec(raw, kSetup, nullptr, nullptr, nullptr);
    const auto prepare = [&](StatementHandle& statement, const char* sql) {
        if (code != SQLITE_OK) return;
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement.reset(prepared);
    };
    prepare(begin_, "BEGIN IMMEDIATE");
    prepare(commit_, "COMMIT");
    prepare(rollback_, "ROLLBACK");
    prepare(upsert_, "INSERT OR REPLACE INTO preference (key, value) VALUES (?1, ?2)");
    prepare(deleteOne_, "DELETE FROM preference WHERE key = ?1");
    prepare(deleteEvery_, "DELETE FROM preference");
    if (result.code == SQLITE_OK) result = code == SQLITE_OK ? LoadRows() : OpenResult{code, ErrorText(raw)};
    if (result.code == SQLITE_OK && sqlite3_db_readonly(raw, "main") == 1) {
        // What the file holds is worth showing, but nothing can be written back to it.
        result = {SQLITE_READONLY, "the file is read-only"};
        CloseDatabase();
        // A reader leaves the log files it made behind, read-only like the file: once the file is
        // writable again they would keep every commit out. They hold nothing, as nothing was written.
        std::error_code error;
        for (const std::filesystem::path& made : newLogFiles) std::filesystem::remove(made, error);
        return result;
    }
    if (result.code != SQLITE_OK) {
        CloseDatabase();
        entries_.clear();
    }
    return result;
}

// A file of another program's making (another table shape, a view, no primary key) would make every
// commit fail, or pile up a duplicate row per commit. A new file has no table yet, which is fine.
PreferenceStore::OpenResult PreferenceStore::CheckShape() {
    sqlite3* database = database_.get();
    const auto single = [database](const char* sql, std::string& text) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
        const StatementHandle statement(raw);
        if (code == SQLITE_OK) code = sqlite3_step(raw);
        if (code == SQLITE_ROW) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            text = value != nullptr ? value : "";
        }
        return code;
    };
    std::string kind;
    // Tables, views and indexes share one name space.
    int code = single(
        "SELECT type FROM sqlite_schema WHERE name = 'preference' COLLATE NOCASE AND type IN "
        "('table', 'view', 'index')",
        kind);
    if (code == SQLITE_DONE) return {};
    if (code != SQLITE_ROW) return {code, ErrorText(database)};
    if (kind != "table") {
        const char* article = kind == "index" ? "an" : "a";
        return {SQLITE_ERROR, fmt::format("'preference' is {} {}, not a table", article, kind), true};
    }
    std::string columns;
    code = single(
        "SELECT group_concat(name || iif(type = '', '', ' ' || type) || iif(pk > 0, ' PRIMARY KEY', ''), "
        "', ') FROM (SELECT name, type, pk FROM pragma_table_xinfo('preference') ORDER BY cid)",
        columns);
    if (code != SQLITE_ROW) return {code, ErrorText(database)};
    std::string upper = columns;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "KEY TEXT PRIMARY KEY, VALUE") {
        return {SQLITE_ERROR,
                fmt::format("its table 'preference' has the columns ({}), not (key TEXT PRIMARY KEY, value)",
                            columns),
                true};
    }
    return {};
}

PreferenceStore::OpenResult PreferenceStore::LoadRows() {
    sqlite3* database = database_.get();
    // A damaged page elsewhere in the file would only show up at some later commit; find it now.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database, "PRAGMA quick_check", -1, &raw, nullptr);
    StatementHandle check(raw);
    if (code == SQLITE_OK) code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok")
            return {SQLITE_CORRUPT, "integrity check failed"};
        code = SQLITE_OK;
    }
    if (code != SQLITE_OK) return {code, ErrorText(database)};

    code = sqlite3_prepare_v2(database, "SELECT key, value FROM preference", -1, &raw, nullptr);
    StatementHandle select(raw);
    while (code == SQLITE_OK && (code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        std::optional<Value> value;
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                    value = static_cast<int>(number);
                }
                break;
            }
            case SQLITE_FLOAT: {
                const double number = sqlite3_column_double(raw, 1);
                if (!std::isfinite(number) || std::fabs(number) <= FLT_MAX)
                    value = static_cast<float>(number);
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                value = std::string(text != nullptr ? text : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(raw, 1)));
                break;
            }
            default:
                break;
        }
        if (value) {
            entries_.insert_or_assign(std::move(key), Entry{std::move(*value)});
        } else {
            Log::Warning("Preferences: ignoring the stored value of '{}', which is no int, float or string",
                         key);
        }
        code = SQLITE_OK;
    }
    if (code != SQLITE_DONE) return {code, ErrorText(database)};
    return {};
}

void PreferenceStore::CloseDatabase() {
    for (StatementHandle* statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteEvery_}) {
        statement->reset();
    }
    database_.reset();
}

template <typename T>
T PreferenceStore::Read(std::string_view key, T defaultValue) const {
    const auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.deleted) return defaultValue;
    const Entry& found = entry->second;
    if (const T* value = std::get_if<T>(&found.value)) return *value;
    std::optional<T> number;
    if constexpr (std::is_same_v<T, int>) {
        // A text such as "500" (another tool, an older writer) is the number it spells.
        if (const auto* text = std::get_if<std::string>(&found.value)) number = ReadInteger(*text);
    }
    if (!found.typeWarned) {
        found.typeWarned = true;
        if (number) {
            Log::Warning("Preferences: '{}' holds {} where {} is read; reading it as {}", entry->first,
                         Describe(found.value), TypeName(Value(T{}).index()), *number);
        } else {
            Log::Warning(
                "Preferences: '{}' holds {} where {} is read; using the default {} (the stored value stays "
                "until the key is written)",
                entry->first, Describe(found.value), TypeName(Value(T{}).index()),
                Shown(Value(defaultValue)));
        }
    }
    return number.value_or(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(key, std::string(defaultValue));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    const auto entry = entries_.find(key);
    return entry != entries_.end() && !entry->second.deleted;
}

bool PreferenceStore::HoldsInt(std::string_view key) const {
    const auto entry = entries_.find(key);
    return entry != entries_.end() && !entry->second.deleted &&
           std::holds_alternative<int>(entry->second.value);
}

void PreferenceStore::Touch(EntryMap::iterator entry) {
    if (entry->second.dirty) return;
    entry->second.dirty = true;
    dirty_.push_back(entry);
}

PreferenceStore::Entry& PreferenceStore::Assign(std::string_view key) {
    auto entry = entries_.find(key);
    if (entry == entries_.end()) entry = entries_.emplace(std::string(key), Entry{}).first;
    entry->second.deleted = false;
    entry->second.typeWarned = false;
    Touch(entry);
    ++writes_;
    return entry->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Assign(key).value = value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Assign(key).value = value;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Value& stored = Assign(key).value;
    // Reuse the string's buffer when the key already holds one.
    if (auto* text = std::get_if<std::string>(&stored)) {
        text->assign(value);
    } else {
        stored.emplace<std::string>(value);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.deleted) return;
    entry->second.deleted = true;
    Touch(entry);
    ++writes_;
}

void PreferenceStore::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
    ++writes_;
}

bool PreferenceStore::Step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

bool PreferenceStore::WritePending(int busyMilliseconds) {
    sqlite3_busy_timeout(database_.get(), busyMilliseconds);
    bool ok = Step(begin_.get());
    if (ok && deleteAllPending_) ok = Step(deleteEvery_.get());
    for (auto entry = dirty_.begin(); ok && entry != dirty_.end(); ++entry) {
        const std::string& key = (*entry)->first;
        const Entry& state = (*entry)->second;
        sqlite3_stmt* statement = state.deleted ? deleteOne_.get() : upsert_.get();
        // The bound texts live in entries_ until the step is over, so SQLite need not copy them.
        int code = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (code == SQLITE_OK && !state.deleted) {
            if (const int* number = std::get_if<int>(&state.value)) {
                code = sqlite3_bind_int(statement, 2, *number);
            } else if (const float* real = std::get_if<float>(&state.value)) {
                code = sqlite3_bind_double(statement, 2, static_cast<double>(*real));
            } else {
                const std::string& text = std::get<std::string>(state.value);
                code =
                    sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        ok = code == SQLITE_OK && Step(statement);
    }
    if (ok) ok = Step(commit_.get());
    if (ok) return true;
    lastError_ = ErrorText(database_.get());
    if (sqlite3_get_autocommit(database_.get()) == 0) Step(rollback_.get());
    return false;
}

bool PreferenceStore::Commit(int busyMilliseconds, bool reportEveryFailure) {
    if (!HasPendingChanges()) return true;
    if (database_ != nullptr) {
        const bool written = WritePending(busyMilliseconds);
        if (!written && (reportEveryFailure || !commitFailing_)) {
            Log::Error("Preferences: {} failed ({}); keeping the changes for the next commit",
                       reportEveryFailure ? "save" : "commit", lastError_);
        }
        if (written && commitFailing_) Log::Info("Preferences: commits succeed again");
        commitFailing_ = !written;
        if (!written) return false;
        logUnsynced_ = true;
    }
    for (const EntryMap::iterator entry : dirty_) {
        if (entry->second.deleted) {
            entries_.erase(entry);
        } else {
            entry->second.dirty = false;
        }
    }
    dirty_.clear();
    deleteAllPending_ = false;
    return true;
}

void PreferenceStore::CommitPending() {
    // While a lock elsewhere keeps commits failing, a frame tries once without waiting, so the game
    // stalls for one short wait, not for one in every frame.
    Commit(commitFailing_ ? 0 : kFrameBusyMilliseconds, false);
}

bool PreferenceStore::Save() {
    if (!Commit(kSaveBusyMilliseconds, true)) return false;
    // A store whose file could not be opened said so when it opened.
    if (database_ == nullptr) return !backedByFile_;
    // Commits run with synchronous=NORMAL, which keeps them atomic but may leave the newest ones in an
    // unsynced log; syncing the log makes every commit so far durable, which is what pause and quit need.
    if (logUnsynced_) {
        const int code = SyncLog();
        if (code != SQLITE_OK) {
            Log::Error(
                "Preferences: save could not make the log durable ({}); the changes are committed and "
                "the next save tries again",
                sqlite3_errstr(code));
            return false;
        }
        logUnsynced_ = false;
    }
    CopyLogIntoDatabase();
    return true;
}

int PreferenceStore::SyncLog() {
    sqlite3_file* log = nullptr;
    const int code = sqlite3_file_control(database_.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (code != SQLITE_OK) return code;
    // No log open means nothing was written since it was last emptied.
    if (log == nullptr || log->pMethods == nullptr) return SQLITE_OK;
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

void PreferenceStore::CopyLogIntoDatabase() {
    // A connection elsewhere that reads (a backup, a look with a database tool) keeps the log from being
    // copied for as long as its read lasts. The copy does not wait for it: the log holds every commit
    // durably meanwhile, and the next save tries again. (A checkpoint syncs the database file after it.)
    sqlite3_busy_timeout(database_.get(), 0);
    const int code =
        sqlite3_wal_checkpoint_v2(database_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code != SQLITE_OK && !copyDeferred_) {
        Log::Info("Preferences: saved into the log; copying it into the database waits for a later save ({})",
                  code == SQLITE_BUSY ? "another connection is reading" : ErrorText(database_.get()));
    }
    copyDeferred_ = code != SQLITE_OK;
}

}  // namespace platform
