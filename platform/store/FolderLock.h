#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Exclusive ownership of a data folder by one process, held from Acquire until the lock is dropped.
//
// Two games on one folder would each write their own picture of the progress over the other's, so the
// second one must not start. The lock is an advisory lock on the file "data.lock" in the folder (created
// when missing, never removed); the kernel drops it when the process ends however it ends, so a killed
// game never leaves the folder locked. Other processes that ignore the lock are not kept out.
class FolderLock {
  public:
    enum class Failure {
        InUse,     // another process owns the folder
        Unusable,  // the folder or its lock file cannot be created or opened
    };

    struct Result;

    // Creates the folder when missing; takes the lock without waiting.
    static Result Acquire(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

  private:
    FolderLock(std::filesystem::path file, int descriptor);

    std::filesystem::path file_;
    int descriptor_ = -1;
};

// The lock, or why it could not be taken (with a message fit for the player).
struct FolderLock::Result {
    std::optional<FolderLock> lock;
    Failure failure = Failure::Unusable;
    std::string message;
};

}  // namespace platform
