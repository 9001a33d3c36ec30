#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace platform {

// Small memory blocks kept for reuse, for code that frees and allocates blocks of the same few sizes
// all the time (the physics engine does so every step, for its tree nodes, proxies and pair
// algorithms): the pool keeps each freed block on a list by size and hands it out again, so a steady
// user takes nothing more from the heap. Blocks above kLargestPooled bytes, or aligned to more than
// kAlignment, go to the heap and back directly. Any thread may allocate and free.
class BlockPool {
  public:
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kLargestPooled = 1024;

    BlockPool() = default;
    // Frees the blocks it keeps; blocks still handed out must not be freed through it afterwards.
    ~BlockPool() { ReleaseKept(); }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // `alignment` is a power of two; 0 reads as kAlignment.
    void* Allocate(std::size_t size, std::size_t alignment = kAlignment);
    // A block this pool allocated; null is ignored.
    void Free(void* block);

    // Keeps `count` more blocks for `size` bytes (at the default alignment), taken from the heap now:
    // as many more uses of that size later take nothing from it.
    void Reserve(std::size_t size, std::size_t count);

    // Gives the blocks it keeps back to the heap, for uses of any size (a scene change, when the old
    // scene's objects are gone and the new scene's may be of other sizes).
    void ReleaseKept();

    // Allocations the pool passed to the heap, so far.
    std::size_t heapAllocations() const;

    // The program's pool, for the engine's objects and routines and for Bullet. Never destroyed: blocks
    // may come back after main returns.
    static BlockPool& Shared();

  private:
    struct Header;
    static std::size_t ClassOf(std::size_t size);
    // A new block of the class, from the heap.
    static void* FromHeap(std::size_t sizeClass);
    static constexpr std::size_t kClassCount = kLargestPooled / kAlignment;

    mutable std::mutex mutex_;
    std::array<Header*, kClassCount> free_{};  // kept blocks, by size class
    std::size_t heapAllocations_ = 0;
};

// A standard allocator on the program's pool, for the shared anchors of allocate_shared.
template <typename T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <typename U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(BlockPool::Shared().Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { BlockPool::Shared().Free(block); }
    template <typename U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
