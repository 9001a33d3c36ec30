#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Exclusive ownership of a preference store by one process, held from Acquire until the lock is dropped.
//
// Two games on one store would each write their own picture of the progress over the other's, so the
// second one must not start, whatever path it takes to the store. The lock is held on the store itself:
// an advisory lock on the folder that truly holds the store file (symbolic links followed), so a second
// path to that folder, a link to the file from another folder, or a fresh file put in place of a damaged
// one all meet the same lock, and on the file itself, so a hard link from another folder does too. There
// is no lock file that could be deleted. The kernel drops the locks when the process ends however it
// ends, so a killed game never leaves the store locked. Other processes that ignore the lock are not kept
// out.
//
// Drop the lock only after the store is closed: closing the descriptor held on the store file would
// also drop the locks that SQLite holds on that file in this process.
class StoreLock {
  public:
    enum class Failure {
        InUse,     // another process owns the store
        Unusable,  // the store's folder cannot be created or locked
    };

    struct Result;

    // Creates the store's folder (and an empty store file) when missing; takes the lock without waiting.
    static Result Acquire(const std::filesystem::path& storeFile);

  private:
    // One open file descriptor, closed with its owner.
    class Descriptor {
      public:
        explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
        ~Descriptor();
        Descriptor(Descriptor&& other) noexcept;
        Descriptor& operator=(Descriptor&& other) noexcept;
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;

        int get() const { return descriptor_; }

      private:
        int descriptor_;
    };

    StoreLock(Descriptor folder, Descriptor file);

    Descriptor folder_;
    Descriptor file_;  // -1 when the store is no regular file (the store then says what is wrong)
};

// The lock, or why it could not be taken (with a message fit for the player).
struct StoreLock::Result {
    std::optional<StoreLock> lock;
    Failure failure = Failure::Unusable;
    std::string message;
};

}  // namespace platform
