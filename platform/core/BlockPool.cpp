/*
 * Serves small blocks from free lists by size and passes the rest to the heap. Allocate rounds a
 * size up to its 16-byte class and pops that class's list, or makes a new block when the list is
 * empty. Free reads the header in front of the block to learn which list, or which heap call,
 * takes it back. Reserve fills a list ahead of time through the same Free. The mutex guards the
 * lists and the counter, while the heap calls run outside it.
 */
#include "platform/core/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GAME_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define GAME_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define GAME_POISON(address, size) ((void)(address), (void)(size))
#define GAME_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace platform {

// Sits right before every block. A kept block is linked through its header, so that the block itself
// stays untouched (and, under AddressSanitizer, poisoned) while the pool keeps it.
struct BlockPool::Header {
    static std::size_t ClassSize(std::size_t sizeClass) { return (sizeClass + 1) * kAlignment; }
    static Header& Of(void* block) {
        return *reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header));
    }
    void* block() { return reinterpret_cast<char*>(this) + sizeof(Header); }

    Header* next = nullptr;
    std::uint32_t sizeClass = 0;  // kClassCount: a block straight from the heap
    std::uint32_t offset = 0;     // from the start of the heap allocation to the block
};

// Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63, the last list. Zero is handled apart
// because size - 1 would wrap around.
std::size_t BlockPool::ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kAlignment;
}

// Leaves the counting to its callers, which do it under the lock.
void* BlockPool::FromHeap(std::size_t sizeClass) {
    auto* header = new (::operator new(sizeof(Header) + Header::ClassSize(sizeClass))) Header;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->offset = sizeof(Header);
    return header->block();
}

void BlockPool::ReleaseKept() {
    std::array<Header*, kClassCount> kept{};
    {
        const std::lock_guard lock(mutex_);
        // Taking all lists out in one swap keeps the lock short; blocks freed meanwhile go to the
        // emptied lists and stay kept.
        kept.swap(free_);
    }
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        while (Header* header = kept[sizeClass]) {
            kept[sizeClass] = header->next;
            GAME_UNPOISON(header->block(), Header::ClassSize(sizeClass));
            ::operator delete(header);
        }
    }
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
    if (size > kLargestPooled) return;
    const std::size_t sizeClass = ClassOf(size);
    {
        const std::lock_guard lock(mutex_);
        heapAllocations_ += count;
    }
    for (std::size_t made = 0; made < count; ++made) Free(FromHeap(sizeClass));
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
    // A header of exactly one alignment step keeps the block aligned to 16 when its heap
    // allocation is.
    static_assert(sizeof(Header) == kAlignment && __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kAlignment);
    alignment = std::max(alignment, kAlignment);
    if (size <= kLargestPooled && alignment == kAlignment) {
        const std::size_t sizeClass = ClassOf(size);
        {
            const std::lock_guard lock(mutex_);
            if (Header* header = free_[sizeClass]) {
                free_[sizeClass] = header->next;
                GAME_UNPOISON(header->block(), Header::ClassSize(sizeClass));
                return header->block();
            }
            ++heapAllocations_;
        }
        return FromHeap(sizeClass);
    }
    {
        const std::lock_guard lock(mutex_);
        ++heapAllocations_;
    }
    // The header takes a whole alignment step, so that the block after it keeps the alignment.
    char* start = static_cast<char*>(::operator new (alignment + size, std::align_val_t{alignment}));
    // With alignment 64 the block starts 64 bytes in and its header at 48; the stored offset lets
    // Free find the start and pass the same alignment to delete.
    auto* header = new (start + alignment - sizeof(Header)) Header;
    header->sizeClass = static_cast<std::uint32_t>(kClassCount);
    header->offset = static_cast<std::uint32_t>(alignment);
    return header->block();
}

void BlockPool::Free(void* block) {
    if (block == nullptr) return;
    Header& header = Header::Of(block);
    if (header.sizeClass < kClassCount) {
        // Poisoned before it is listed: once on the list, another thread may take and unpoison it,
        // and poisoning later would hit a block in use.
        GAME_POISON(block, Header::ClassSize(header.sizeClass));
        const std::lock_guard lock(mutex_);
        header.next = free_[header.sizeClass];
        free_[header.sizeClass] = &header;
        return;
    }
    const std::size_t alignment = header.offset;
    ::operator delete (static_cast<char*>(block) - alignment, std::align_val_t{alignment});
}

std::size_t BlockPool::heapAllocations() const {
    const std::lock_guard lock(mutex_);
    return heapAllocations_;
}

BlockPool& BlockPool::Shared() {
    static BlockPool* const pool = new BlockPool;
    return *pool;
}

}  // namespace platform
