/*
 * Records ad events in memory and, when a log file is usable, as one JSON object per line, and
 * serves text values from a local JSON file. Start must come first: it opens the log, reads the
 * remote values and posts the task that makes them visible. RecordAdEvent then writes through
 * ToJson, and ReadEventLog turns such a file back into events through FromJson, so those two must
 * agree on field names and types. File trouble is logged rather than thrown, and recording goes on
 * in memory.
 */
#include "platform/analytics/Analytics.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

constexpr AnalyticsAdType kAdTypes[] = {AnalyticsAdType::RewardedVideo, AnalyticsAdType::Banner,
                                        AnalyticsAdType::Interstitial};

nlohmann::ordered_json ToJson(const AnalyticsAdEvent& event) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.customFields) {
        // The variant holds a double or a text, and each is stored as its own JSON type, which
        // FromJson uses to tell them apart. A repeated name keeps only its last value.
        std::visit([&fields, &name](const auto& held) { fields[name] = held; }, value);
    }
    return {{"action", "show"},
            {"type", ToString(event.type)},
            {"sdk", event.sdkName},
            {"placement", event.placement},
            {"fields", std::move(fields)},
            {"merge", event.mergeFields}};
}

// Gives an event only when the whole line fits: a missing field or a wrong type makes at() or
// get() throw, which the handler turns into nullopt. A line that failed to parse arrives as a
// discarded value and stops at the object test.
std::optional<AnalyticsAdEvent> FromJson(const nlohmann::ordered_json& line) {
    if (!line.is_object()) return std::nullopt;
    try {
        AnalyticsAdEvent event;
        if (line.at("action").get<std::string>() != "show") return std::nullopt;
        const std::string type = line.at("type").get<std::string>();
        bool known = false;
        for (AnalyticsAdType candidate : kAdTypes) {
            if (ToString(candidate) == type) {
                event.type = candidate;
                known = true;
            }
        }
        if (!known) return std::nullopt;
        event.sdkName = line.at("sdk").get<std::string>();
        event.placement = line.at("placement").get<std::string>();
        event.mergeFields = line.at("merge").get<bool>();
        for (const auto& [name, value] : line.at("fields").items()) {
            // Integers come back as double too, the variant's only number type, so 3 is read as
            // 3.0.
            if (value.is_number()) {
                event.customFields.emplace_back(name, value.get<double>());
            } else {
                event.customFields.emplace_back(name, value.get<std::string>());
            }
        }
        return event;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string_view ToString(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::RewardedVideo:
            return "rewarded_video";
        case AnalyticsAdType::Banner:
            return "banner";
        case AnalyticsAdType::Interstitial:
            return "interstitial";
    }
    return "interstitial";
}

Analytics::Analytics(Options options, std::shared_ptr<MainThreadQueue> mainThread)
    : options_(std::move(options)), mainThread_(std::move(mainThread)) {}

void Analytics::Start() {
    if (started_) return;
    started_ = true;
    // The log is opened and the values are read within this call, so events can be recorded as
    // soon as it returns, while remote values still wait for the posted task.
    if (!options_.eventLog.empty()) OpenEventLog();
    remote_ = ReadRemoteConfig();
    // The configuration arrives like a fetch: ready from the next frame on. The engine drains its queue
    // only while its systems exist, so the task cannot outlive this SDK.
    mainThread_->Post([this] {
        remoteReady_ = true;
        remoteConfigUpdated.Raise();
    });
}

void Analytics::OpenEventLog() {
    std::error_code error;
    // The error is not examined here: if the directory could not be made, opening the file below
    // fails and reports it.
    std::filesystem::create_directories(options_.eventLog.parent_path(), error);
    const std::string name = options_.eventLog.string();
    // Only a regular file can hold the log: a FIFO would stop the game at the opening until something
    // opened its other end, and a directory or a device keeps nothing. What is there is looked at first,
    // then opened without waiting and looked at again (it may have been swapped meanwhile).
    struct stat status {};
    // A failing stat is no refusal, since the file may simply not exist yet; the opening below
    // creates it.
    if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return RefuseEventLog(status.st_mode);
    const int file = ::open(name.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (file < 0) {
        Log::Error("Analytics: cannot open the event log '{}' ({}); events are kept in memory only", name,
                   std::strerror(errno));
        return;
    }
    const bool regular = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    // A line torn by an earlier crash is closed off, so the next event starts a line of its own.
    char last = '\n';
    // The tests run in this order so that an empty file never asks for the byte at offset -1. A
    // file of 120 bytes is probed at offset 119; if that read fails, the file does not count as
    // torn.
    const bool torn =
        regular && status.st_size > 0 && ::pread(file, &last, 1, status.st_size - 1) == 1 && last != '\n';
    // The stream opens the very file just looked at, whatever its name points at by now.
    if (regular) log_.open("/proc/self/fd/" + std::to_string(file), std::ios::binary | std::ios::app);
    ::close(file);
    // By now the descriptor is closed on either path; log_ holds its own opening of the file.
    if (!regular) return RefuseEventLog(status.st_mode);
    if (!log_) {
        Log::Error("Analytics: cannot open the event log '{}'; events are kept in memory only", name);
        return;
    }
    // Written only after the stream is known to be good; it stays buffered until the first event
    // is flushed.
    if (torn) log_ << '\n';
}

void Analytics::RefuseEventLog(unsigned mode) const {
    const char* kind = S_ISDIR(mode)    ? "a directory"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    Log::Warning("Analytics: the event log '{}' is {}, not a regular file; events are kept in memory only",
                 options_.eventLog.string(), kind);
}

void Analytics::RecordAdEvent(const AnalyticsAdEvent& event) {
    if (!started_) {
        Log::Warning("Analytics is not started; the ad event is dropped");
        return;
    }
    // Kept in memory before the file is touched, so a failed write does not lose the event for
    // this run.
    recorded_.push_back(event);
    if (!log_.is_open()) return;
    // Texts come from ad networks: bytes that are not UTF-8 are written as U+FFFD instead of failing.
    log_ << ToJson(event).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    log_.flush();
    if (!log_) {
        Log::Error("Analytics: writing the event log '{}' failed", options_.eventLog.string());
        // Without clearing the error state, the stream would ignore each later write; this way the
        // next event tries the file again.
        log_.clear();
    }
}

std::vector<AnalyticsAdEvent> Analytics::ReadEventLog(const std::filesystem::path& file) {
    std::vector<AnalyticsAdEvent> events;
    std::ifstream in(file, std::ios::binary);
    if (!in) return events;
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const bool lastAndUnterminated = end == std::string::npos;
        const std::string line = text.substr(start, lastAndUnterminated ? std::string::npos : end - start);
        // For the text "A\nB" the first pass takes "A" and moves start to 2; the second finds no
        // newline, takes "B" and sets start to 3, the size, which ends the loop.
        start = lastAndUnterminated ? text.size() : end + 1;
        ++lineNumber;
        // Blank lines are skipped but already counted, so the line numbers in warnings match the
        // file.
        if (line.empty()) continue;
        // Parsing without exceptions gives a discarded value for bad text. An unterminated last
        // line that parses is still accepted; a torn one that a later run closed off with a
        // newline gets the warning.
        const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        if (std::optional<AnalyticsAdEvent> event = FromJson(parsed)) {
            events.push_back(std::move(*event));
        } else if (!lastAndUnterminated) {
            Log::Warning("Analytics event log '{}': line {} is not an ad event; skipped", file.string(),
                         lineNumber);
        }
    }
    return events;
}

std::map<std::string, std::string, std::less<>> Analytics::ReadRemoteConfig() const {
    std::map<std::string, std::string, std::less<>> values;
    if (options_.remoteConfig.empty()) return values;
    std::ifstream in(options_.remoteConfig, std::ios::binary);
    if (!in) return values;
    // Broken JSON gives a discarded value, which is not an object, so it ends in the same error as
    // a top-level array. A file that cannot be opened returned silently above.
    const nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (!parsed.is_object()) {
        Log::Error("Analytics remote configuration '{}' is not a JSON object; no remote values",
                   options_.remoteConfig.string());
        return values;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            Log::Warning("Analytics remote configuration: '{}' is not a text; ignored", key);
        }
    }
    return values;
}

std::string Analytics::GetRemoteString(std::string_view key, std::string_view fallback) const {
    // remote_ is filled during Start, but its values stay hidden until the posted task has run, so
    // they do not change before the notification's frame.
    if (!remoteReady_) return std::string(fallback);
    const auto found = remote_.find(key);
    return found == remote_.end() ? std::string(fallback) : found->second;
}

Analytics& InstallAnalytics(Analytics::Options options) {
    Engine& engine = Engine::Current();
    // AnalyticsSdk installs an instance on first use, so a call to it before this one makes this
    // one throw. Installing does not start the SDK; Start remains the caller's to call.
    if (engine.GetSystem<Analytics>() != nullptr)
        throw std::logic_error("an analytics SDK is already installed in this engine");
    return engine.AddSystem<Analytics>(std::move(options), engine.MainThread());
}

Analytics& AnalyticsSdk() {
    if (auto* installed = Engine::Current().GetSystem<Analytics>()) return *installed;
    return InstallAnalytics({});
}

}  // namespace platform
