#pragma once

#include "platform/engine/EngineSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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

// Keeps the call stacks of the first allocations made while it lives (one trace at a time). Print
// ends the trace and writes each distinct stack once, with how often it allocated and the source
// lines of the program's own frames (through addr2line).
class AllocationTrace {
  public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

    void Print(std::FILE* out);
};

// Allocations frame by frame, added to an engine (Engine::AddSystem): a frame runs from one late frame
// to the next. Counts the frames that allocated at all and the most that one frame allocated.
class FrameAllocations final : public platform::EngineSystem {
  public:
    void OnLateFrame(double, double) override {
        const std::uint64_t now = AllocationCount();
        const std::uint64_t made = now - last_;
        last_ = now;
        ++frames_;
        if (made > 0) ++allocatingFrames_;
        most_ = std::max(most_, made);
    }
    // Counts from now on.
    void Reset() {
        last_ = AllocationCount();
        frames_ = allocatingFrames_ = most_ = 0;
    }

    std::uint64_t frames() const { return frames_; }
    std::uint64_t allocatingFrames() const { return allocatingFrames_; }
    std::uint64_t most() const { return most_; }

  private:
    std::uint64_t last_ = AllocationCount();
    std::uint64_t frames_ = 0;
    std::uint64_t allocatingFrames_ = 0;
    std::uint64_t most_ = 0;
};

}  // namespace bench
