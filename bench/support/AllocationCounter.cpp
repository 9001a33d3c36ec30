#include "bench/support/AllocationCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// Replaces the two forms of the global operator new that the library's other forms (arrays, no-throw)
// call, so that every allocation through any of them is counted; the library's deletes free what
// malloc and aligned_alloc give. Bullet allocates through the physics world's block pool, which takes
// its memory from here.
namespace {

std::atomic<std::uint64_t> allocations{0};

// The call stacks kept while a trace is on: fixed storage, so that keeping one allocates nothing.
constexpr std::size_t kKeptStacks = 256;
constexpr int kFramesPerStack = 40;
struct Stack {
    std::array<void*, kFramesPerStack> frames{};
    int depth = 0;
};
std::array<Stack, kKeptStacks> stacks;
std::atomic<bool> tracing{false};
std::atomic<std::size_t> traced{0};
thread_local bool inTrace = false;

[[gnu::noinline]] void Keep() {
    // backtrace() may allocate the first time (it loads the unwinder): never count into itself.
    if (inTrace) return;
    inTrace = true;
    const std::size_t slot = traced.fetch_add(1, std::memory_order_relaxed);
    if (slot < kKeptStacks) stacks[slot].depth = backtrace(stacks[slot].frames.data(), kFramesPerStack);
    inTrace = false;
}

// Inlined, so that a kept stack starts in operator new.
[[gnu::always_inline]] inline void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) Keep();
    size = size == 0 ? 1 : size;
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* memory = alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

std::string Demangled(const char* symbol) {
    int status = 0;
    char* plain = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string name = status == 0 && plain != nullptr ? plain : symbol;
    std::free(plain);
    return name;
}

// What addr2line says of each address of the program (inlined calls included), by address.
std::map<std::uintptr_t, std::string> Lines(const char* program,
                                            const std::vector<std::uintptr_t>& addresses) {
    std::string command = std::string("addr2line -a -C -f -i -p -s -e '") + program + "'";
    for (const std::uintptr_t address : addresses) {
        char text[24];
        std::snprintf(text, sizeof text, " 0x%jx", static_cast<std::uintmax_t>(address));
        command += text;
    }
    std::map<std::uintptr_t, std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char line[4096];
    std::uintptr_t current = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (line[0] == '0' && line[1] == 'x') {
            char* rest = nullptr;
            current = static_cast<std::uintptr_t>(std::strtoull(line, &rest, 16));
            lines[current] += rest + (*rest == ':' ? 2 : 0);
        } else {
            lines[current] += std::string("      ") + line;
        }
    }
    pclose(pipe);
    return lines;
}

// One kept stack, a frame a line, from the allocating call up to the benchmark library: the program's
// own frames with their source lines (long names cut), the other libraries' by their exported names.
void PrintStack(const Stack& stack, std::FILE* out) {
    struct Frame {
        const char* object = "?";
        const char* symbol = nullptr;
        std::uintptr_t address = 0;  // in its object
        bool ours = false;
    };
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&bench::AllocationCount), &self);
    std::vector<Frame> frames;
    std::vector<std::uintptr_t> ours;
    for (int i = 0; i < stack.depth; ++i) {
        Dl_info info{};
        Frame frame;
        // A return address: the call is the byte before it.
        const auto address = reinterpret_cast<std::uintptr_t>(stack.frames[i]) - 1;
        if (dladdr(stack.frames[i], &info) != 0) {
            frame.object = info.dli_fname;
            frame.symbol = info.dli_sname;
            frame.address = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            frame.ours = info.dli_fbase == self.dli_fbase;
        }
        if (frame.ours) ours.push_back(frame.address);
        frames.push_back(frame);
    }
    const auto lines = Lines(self.dli_fname, ours);
    bool reached = false;  // past the counter's own frames
    for (const Frame& frame : frames) {
        if (std::string_view(frame.object).find("libbenchmark") != std::string_view::npos) break;
        const auto line = frame.ours ? lines.find(frame.address) : lines.end();
        std::string text = line != lines.end()       ? line->second
                           : frame.symbol != nullptr ? Demangled(frame.symbol) + " in " + frame.object + "\n"
                                                     : std::string("?? in ") + frame.object + "\n";
        if (!reached) {
            reached = text.find("operator new") != std::string::npos;
            continue;
        }
        // The standard library's own inlined steps say nothing about who allocated.
        constexpr std::size_t kWidth = 160;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string row = text.substr(start, end - start);
            start = end + 1;
            const std::size_t name = row.find_first_not_of(' ');
            const std::string_view call = std::string_view(row).substr(std::min(name, row.size()));
            const bool library = call.starts_with("std::") || call.starts_with("void std::") ||
                                 call.starts_with("(inlined by) std::") ||
                                 call.starts_with("(inlined by) void std::");
            if (library) continue;
            if (row.size() > kWidth) row = row.substr(0, kWidth) + "...";
            std::fprintf(out, "    %s\n", row.c_str());
        }
    }
}

}  // namespace

std::uint64_t bench::AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

bench::AllocationTrace::AllocationTrace() {
    traced.store(0, std::memory_order_relaxed);
    tracing.store(true, std::memory_order_relaxed);
}

bench::AllocationTrace::~AllocationTrace() {
    tracing.store(false, std::memory_order_relaxed);
}

void bench::AllocationTrace::Print(std::FILE* out) {
    tracing.store(false, std::memory_order_relaxed);
    const std::size_t total = traced.load(std::memory_order_relaxed);
    const std::size_t kept = std::min(total, kKeptStacks);
    // The same stack once, with the times it allocated.
    std::vector<std::pair<const Stack*, int>> distinct;
    for (std::size_t i = 0; i < kept; ++i) {
        const Stack& stack = stacks[i];
        const auto same = std::find_if(distinct.begin(), distinct.end(), [&](const auto& seen) {
            return std::equal(stack.frames.begin(), stack.frames.begin() + stack.depth,
                              seen.first->frames.begin(), seen.first->frames.begin() + seen.first->depth);
        });
        if (same != distinct.end()) {
            ++same->second;
        } else {
            distinct.emplace_back(&stack, 1);
        }
    }
    for (const auto& [stack, times] : distinct) {
        std::fprintf(out, "%d allocation(s) at:\n", times);
        PrintStack(*stack, out);
    }
    if (total > kept) std::fprintf(out, "and %zu more allocations, not kept\n", total - kept);
}

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
