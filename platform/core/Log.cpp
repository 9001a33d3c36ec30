/*
 * Log::Write is the single way in: under one process-wide mutex it hands a line to the innermost
 * LogCapture or, with none alive, to the console filter. Captures form a stack linked through
 * outer_, pushed by the constructor and unlinked by the destructor. The same mutex guards that
 * stack, the console level and the entries of each capture, so a capture can be queried while
 * other threads log.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogCapture* innermostCapture = nullptr;
LogLevel consoleLevel = LogLevel::Info;

void PrintLine(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // A capture receives all levels, and its echo prints them all too; consoleLevel filters only
    // the uncaptured path below.
    if (innermostCapture != nullptr) {
        innermostCapture->Add(level, text);
        return;
    }
    if (level >= consoleLevel) PrintLine(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    consoleLevel = level;
}

LogCapture::LogCapture(bool echoToConsole) : echo_(echoToConsole) {
    std::lock_guard lock(LogMutex());
    outer_ = innermostCapture;
    innermostCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Captures are scoped, so this one is the innermost; guard anyway against out-of-order ends.
    if (innermostCapture == this) {
        innermostCapture = outer_;
        return;
    }
    // Ended out of order: the capture that points here is relinked past it, or its own end would
    // later restore a dangling pointer. With A, B and C nested and B ending first, C.outer_
    // becomes A.
    for (LogCapture* capture = innermostCapture; capture != nullptr; capture = capture->outer_) {
        if (capture->outer_ == this) {
            capture->outer_ = outer_;
            return;
        }
    }
}

// Called by Log::Write with the mutex already held. Locking here would deadlock, as std::mutex is
// not recursive.
void LogCapture::Add(LogLevel level, std::string_view text) {
    entries_.push_back({level, std::string(text)});
    if (echo_) PrintLine(level, text);
}

// Returns a copy, because another thread may append as soon as the lock is released.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    return entries_;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> lines;
    for (const LogEntry& entry : entries_) {
        if (entry.level == level) lines.push_back(entry.text);
    }
    return lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& entry) { return entry.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

}  // namespace platform
