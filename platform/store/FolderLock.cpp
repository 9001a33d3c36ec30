/*
 * Claims a data folder by locking a file inside it and keeping that file's descriptor open.
 * Acquire creates the folder, opens the file and locks it, returning early with a message at the
 * first step that fails. On success the descriptor belongs to the FolderLock; moving the object
 * hands it on and leaves -1 behind, so it is closed just once.
 */
#include "platform/store/FolderLock.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder) {
    Result result;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.message =
            fmt::format("cannot create the data folder '{}' ({})", folder.string(), error.message());
        return result;
    }
    std::filesystem::path file = folder / "data.lock";
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and holding
    // the lock on. O_NOFOLLOW makes the open fail if the file is a symbolic link.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        result.message =
            fmt::format("cannot open the lock file '{}' ({})", file.string(), std::strerror(errno));
        return result;
    }
    int code = 0;
    // Retries only when a signal interrupts the call; a lock held elsewhere ends the loop at once.
    do {
        code = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    if (code != 0) {
        // Saved first because close may change errno.
        const int reason = errno;
        ::close(descriptor);
        if (reason == EWOULDBLOCK) {
            result.failure = Failure::InUse;
            result.message = fmt::format("the data folder '{}' is in use by another game", folder.string());
        } else {
            result.message = fmt::format("cannot lock '{}' ({})", file.string(), std::strerror(reason));
        }
        return result;
    }
    // The temporary gives up its descriptor when moved into the result, so its destructor does not
    // release the lock.
    result.lock.emplace(FolderLock(std::move(file), descriptor));
    return result;
}

FolderLock::FolderLock(std::filesystem::path file, int descriptor)
    : file_(std::move(file)), descriptor_(descriptor) {}

FolderLock::~FolderLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (descriptor_ >= 0) ::close(descriptor_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : file_(std::move(other.file_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        file_ = std::move(other.file_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace platform
