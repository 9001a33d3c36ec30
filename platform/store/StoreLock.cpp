#include "platform/store/StoreLock.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Takes an exclusive lock on an open descriptor without waiting; errno tells why it failed.
bool LockExclusive(int descriptor) {
    int code = 0;
    do {
        code = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    return code == 0;
}

}  // namespace

StoreLock::Result StoreLock::Acquire(const std::filesystem::path& storeFile) {
    Result result;
    std::error_code error;
    if (storeFile.has_parent_path()) std::filesystem::create_directories(storeFile.parent_path(), error);
    if (error) {
        result.message =
            fmt::format("cannot create the data folder of '{}' ({})", storeFile.string(), error.message());
        return result;
    }
    // The store file as the kernel knows it, whatever the path: created empty when missing (SQLite takes
    // an empty file for a new store), never waited on. Anything but a regular file is left for the store
    // to report; the folder's lock alone keeps it.
    Descriptor file(::open(storeFile.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    struct stat status {};
    if (file.get() >= 0 && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)))
        file = Descriptor();

    // The folder that truly holds the store: links followed, so each path to the store meets this lock.
    std::filesystem::path folder = std::filesystem::canonical(storeFile, error).parent_path();
    if (error) folder = std::filesystem::weakly_canonical(storeFile, error).parent_path();
    if (folder.empty()) folder = ".";
    Descriptor folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderDescriptor.get() < 0) {
        result.message =
            fmt::format("cannot open the data folder '{}' ({})", folder.string(), std::strerror(errno));
        return result;
    }
    const bool locked =
        LockExclusive(folderDescriptor.get()) && (file.get() < 0 || LockExclusive(file.get()));
    if (!locked) {
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            result.failure = Failure::InUse;
            result.message =
                fmt::format("the preference store '{}' is in use by another game", storeFile.string());
        } else {
            result.message = fmt::format("cannot lock the preference store '{}' ({})", storeFile.string(),
                                         std::strerror(reason));
        }
        return result;
    }
    result.lock.emplace(StoreLock(std::move(folderDescriptor), std::move(file)));
    return result;
}

StoreLock::StoreLock(Descriptor folder, Descriptor file)
    : folder_(std::move(folder)), file_(std::move(file)) {}

StoreLock::Descriptor::~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

StoreLock::Descriptor::Descriptor(Descriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

StoreLock::Descriptor& StoreLock::Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace platform
