#pragma once

#include <sqlite3.h>

#include <string>

namespace platform {

// While alive, the default SQLite file system: it passes everything to the real one, except the
// faults a test switches on, so that a test can make a disk full or a file unreadable on cue.
class FaultyVfs {
  public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Opening a file whose name ends with this suffix fails with `openError`.
    std::string failOpenSuffix;
    int openError = SQLITE_CANTOPEN;
    // The database file opens read-only, as a file without write permission does.
    bool databaseReadOnly = false;
    // Non-zero: every write to any file fails with this code (SQLITE_FULL: the disk is full).
    int writeError = 0;
    // Non-zero: every read of the database file fails with this code.
    int readError = 0;
    // Non-zero: every sync of any file fails with this code.
    int syncError = 0;

    // What SQLite did through this file system: syncs of the write-ahead log, and the time it slept
    // (which is how it waits for a lock held elsewhere).
    int logSyncs = 0;
    long long sleptMicroseconds = 0;

  private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace platform
