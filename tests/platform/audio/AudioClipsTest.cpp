/*
 * Checks how the list of audio clips is read from a JSON asset, as an array of entries or as an
 * object keyed by name, with one warning for each entry that is dropped. ClipList puts the text
 * into a temporary asset folder and runs an engine on it, and the static AudioClips calls then
 * answer from that engine.
 */
#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An engine whose asset folder holds one "AudioClips.json" with the given text.
class ClipList {
  public:
    // The folder name depends on the process id alone, so two lists must not be alive at once. The
    // file is complete before the engine is created.
    explicit ClipList(const std::string& text)
        : folder_(fs::temp_directory_path() / ("audio-clips-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "AudioClips.json") << text;
        Engine::Options options;
        options.assetFolder = folder_;
        engine_ = std::make_unique<Engine>(std::move(options));
    }
    // The engine goes first, so it never runs with its asset folder already removed.
    ~ClipList() {
        engine_.reset();
        fs::remove_all(folder_);
    }
    ClipList(const ClipList&) = delete;
    ClipList& operator=(const ClipList&) = delete;

  private:
    fs::path folder_;
    std::unique_ptr<Engine> engine_;
};

TEST(AudioClipsTest, ReadsArraysAndObjectsAndSkipsBadEntries) {
    struct Case {
        std::string text;
        float engineLoopLength;  // negative: not listed
        std::size_t count;
        std::size_t warnings;
    };
    // Lengths from 0 to 3600 are accepted, both ends included; 3600.5, 1e300 and -1 are not. In
    // the third row the entries lack a length, lack a name, are no object and have a negative
    // length, which makes four warnings and no clips.
    const std::vector<Case> cases{
        {R"([{"name": "engine_loop", "length": 2.5}, {"name": "click", "length": 0.1}])", 2.5f, 2, 0},
        {R"({"engine_loop": 3, "click": {"length": 0.1}})", 3.0f, 2, 0},
        {R"([{"name": "engine_loop"}, {"length": 1}, 7, {"name": "click", "length": -1}])", -1.0f, 0, 4},
        {R"({"engine_loop": "long", "click": 0.2})", -1.0f, 1, 1},
        {R"({"engine_loop": 1e300, "click": 3600})", -1.0f, 1, 1},
        {R"([{"name": "engine_loop", "length": 3600.5}, {"name": "click", "length": 0}])", -1.0f, 1, 1},
        {R"("not a list")", -1.0f, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        LogCapture log;
        ClipList list(test.text);
        EXPECT_EQ(AudioClips::All().size(), test.count);
        // Counted before Find, which adds a warning of its own when the clip is not listed.
        EXPECT_EQ(log.Count(LogLevel::Warning), test.warnings);
        const auto clip = AudioClips::Find("engine_loop");
        if (test.engineLoopLength < 0.0f) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio clip 'engine_loop' not found"));
        } else {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->name(), "engine_loop");
            EXPECT_FLOAT_EQ(clip->length(), test.engineLoopLength);
            // A repeated lookup returns the same shared clip, not a new copy.
            EXPECT_EQ(AudioClips::Find("engine_loop"), clip);
        }
    }
}

TEST(AudioClipsTest, MissingListWarnsAndFindsNothing) {
    LogCapture log;
    // No asset folder is set, so the list itself is missing, not just the clip.
    Engine engine{Engine::Options{}};
    EXPECT_EQ(AudioClips::Find("click"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset 'AudioClips' is missing"));
}

}  // namespace
}  // namespace platform
