#pragma once

#include <cstdint>

namespace bench {

// Counts heap allocations made through the global operator new in the linking program, Bullet's
// included.
std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace bench
