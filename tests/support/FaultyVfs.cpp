/*
 * Puts an SQLite VFS in front of the platform's default one and returns chosen error codes in
 * place of real file operations. Open prepares each file as a wrapper with the real file behind
 * it, and SQLite then calls the wrapper's methods, which check the faults set on the active
 * FaultyVfs and pass everything else on. Connections opened through it must be closed before it is
 * destroyed, because reads, writes and syncs look up that object.
 */
#include "tests/support/FaultyVfs.h"

#include <string_view>

namespace platform {
namespace {

// SQLite hands a file method only the file, so the methods reach the faults through this pointer.
// It holds one object, so only one FaultyVfs may exist at a time.
FaultyVfs* active = nullptr;

struct FaultyFile {
    // Must stay the first member: SQLite knows the file by this base, and the casts back to
    // FaultyFile rely on both sharing one address.
    sqlite3_file base;
    bool database;
    bool log;
    // The real file's bytes begin right after this struct, in the extra room that szOsFile asks
    // for.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->Real();
}

const sqlite3_io_methods& Methods(sqlite3_file* file) {
    return *Real(file)->pMethods;
}

int Close(sqlite3_file* file) {
    return Methods(file).xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // Only the main database fails; reads of journals and of the write-ahead log still succeed.
    if (active->readError != 0 && reinterpret_cast<FaultyFile*>(file)->database) return active->readError;
    return Methods(file).xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Unlike the read fault, this hits every file opened here, and Truncate shares it.
    if (active->writeError != 0) return active->writeError;
    return Methods(file).xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (active->writeError != 0) return active->writeError;
    return Methods(file).xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    if (active->syncError != 0) return active->syncError;
    // Counted after the fault check, so a sync refused by syncError is left out, while one that
    // fails in the real VFS is included.
    if (reinterpret_cast<FaultyFile*>(file)->log) ++active->logSyncs;
    return Methods(file).xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Methods(file).xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Methods(file).xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Methods(file).xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* result) {
    return Methods(file).xCheckReservedLock(Real(file), result);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    return Methods(file).xFileControl(Real(file), operation, argument);
}
int SectorSize(sqlite3_file* file) {
    return Methods(file).xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Methods(file).xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Methods(file).xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Methods(file).xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Methods(file).xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Methods(file).xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return Methods(file).xFetch(Real(file), offset, amount, pointer);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Methods(file).xUnfetch(Real(file), offset, pointer);
}

// Version 3 tells SQLite that the shared-memory and memory-mapping entries are present, so the
// real file's table must provide them too.
constexpr sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

}  // namespace

// The real VFS is looked up before this one is registered as default. Copying it keeps its
// functions for whatever is not replaced below.
FaultyVfs::FaultyVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
    vfs_.zName = "faulty";
    // SQLite allocates this many bytes per file. If the wrapper takes 16 and the real file 120, it
    // must ask for 136.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
    vfs_.xOpen = Open;
    vfs_.xSleep = Sleep;
    vfs_.pNext = nullptr;
    active = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real VFS again with 1 makes it the default once more.
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

int FaultyVfs::Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // SQLite closes a file after a failed open only if its methods are set, so null is right for
    // the early return below.
    faulty->base.pMethods = nullptr;
    faulty->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    faulty->log = (flags & SQLITE_OPEN_WAL) != 0;
    const std::string_view path = name != nullptr ? name : "";
    const std::string& suffix = active->failOpenSuffix;
    // With "-wal" set, "game.db-wal" fails and "game.db" opens. An empty suffix turns the fault
    // off, and a file without a name never matches.
    if (!suffix.empty() && path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix)
        return active->openError;
    if (faulty->database && active->databaseReadOnly)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    sqlite3_vfs* real = active->real_;
    const int code = real->xOpen(real, name, faulty->Real(), flags, outFlags);
    // Follows the real file even when its open failed: if that one set its methods, SQLite must
    // still close it through the wrapper.
    if (faulty->Real()->pMethods != nullptr) faulty->base.pMethods = &kMethods;
    return code;
}

int FaultyVfs::Sleep(sqlite3_vfs*, int microseconds) {
    // Sums the requested times, not those the real VFS reports; the sleep itself still takes
    // place.
    active->sleptMicroseconds += microseconds;
    return active->real_->xSleep(active->real_, microseconds);
}

}  // namespace platform
