/*
 * Checks the path from named clips through ClipSynthesizer's samples to the stereo blocks of
 * SoundMixer. A test submits a snapshot of voices and then pulls blocks, comparing them with the
 * clip's own samples at the expected position. The mixer keeps its state from block to block: the
 * position and gain of a voice carry on until a later snapshot changes them. A new voice spends
 * its first block fading in, so several tests drop that block before they compare.
 */
#include "platform/window/SoundMixer.h"

#include "platform/core/Log.h"
#include "platform/window/ClipSynthesizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kFrames = 256;
constexpr double kRate = ClipSynthesizer::kSampleRate;

class SoundMixerTest : public ::testing::Test {
  protected:
    // The order of this list matters: the voices below refer to the clips by index, 0 for the beep
    // and 1 for the engine loop.
    SoundMixerTest()
        : clips_({std::make_shared<const AudioClip>("bomb_timer_beep", 0.12f),
                  std::make_shared<const AudioClip>("engine_loop", 1.0f)}),
          mixer_(clips_) {}

    const std::vector<float>& Samples(const char* name) const { return clips_.clip(clips_.IndexOf(name)).samples; }

    void Submit(std::initializer_list<Voice> voices) {
        SoundSnapshot snapshot;
        // The count serves as the write index and ends as the number of voices. The list must not
        // be longer than the snapshot's array.
        for (const Voice& voice : voices) snapshot.voices[static_cast<std::size_t>(snapshot.count++)] = voice;
        mixer_.Submit(snapshot);
    }
    std::vector<float> Block() {
        // Left and right samples alternate, hence two floats per frame. The buffer starts at 1.0,
        // so frames that Mix() failed to write would not pass for silence.
        std::vector<float> stereo(kFrames * 2, 1.0f);
        mixer_.Mix(stereo);
        return stereo;
    }
    static Voice Beep(double time, float left, float right, std::uint64_t key = 1) {
        return {key, 0, time, 1.0f, left, right, false};
    }

    // Declared ahead of clips_, so the capture is already open while the clips are synthesized.
    LogCapture log;
    ClipSynthesizer clips_;
    SoundMixer mixer_;
};

TEST_F(SoundMixerTest, EveryClipOfTheClipListSoundsAndUnknownOnesAreSilentWithAWarning) {
    ClipSynthesizer all({std::make_shared<const AudioClip>("engine_loop", 4.0f),
                         std::make_shared<const AudioClip>("horn", 1.0f),
                         std::make_shared<const AudioClip>("click", 0.15f),
                         std::make_shared<const AudioClip>("menu_music", 96.0f),
                         std::make_shared<const AudioClip>("race_music_highway", 142.0f),
                         std::make_shared<const AudioClip>("race_music_night_drive", 128.0f),
                         std::make_shared<const AudioClip>("near_miss_whoosh", 0.6f),
                         std::make_shared<const AudioClip>("label_slide", 0.3f),
                         std::make_shared<const AudioClip>("counting_points", 1.2f),
                         std::make_shared<const AudioClip>("bomb_timer_beep", 0.12f),
                         std::make_shared<const AudioClip>("siren", 2.0f),
                         std::make_shared<const AudioClip>("mystery", 0.5f)});
    // Stops one short of the end, because the last clip is the unknown one. A new clip has to go
    // in front of it.
    for (int index = 0; index + 1 < all.count(); ++index) {
        const ClipSynthesizer::Clip& clip = all.clip(index);
        float peak = 0.0f;
        for (const float sample : clip.samples) peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.05f) << clip.name;
        EXPECT_LE(peak, 1.0f) << clip.name;
    }
    EXPECT_EQ(all.clip(all.IndexOf("horn")).samples.size(), static_cast<std::size_t>(kRate)) << "the listed length";
    EXPECT_TRUE(all.clip(all.IndexOf("menu_music")).repeats);
    EXPECT_LT(all.clip(all.IndexOf("menu_music")).samples.size(), static_cast<std::size_t>(96 * kRate))
        << "music is a short pattern";
    // The unknown clip still gets its listed length, half a second of zeros.
    EXPECT_EQ(all.clip(all.IndexOf("mystery")).samples, std::vector<float>(static_cast<std::size_t>(0.5 * kRate)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mystery"));
}

TEST_F(SoundMixerTest, AVoiceFadesInOverOneBlockThenPlaysOnFromItsOwnPosition) {
    const std::vector<float>& beep = Samples("bomb_timer_beep");
    Submit({Beep(0.01, 0.5f, 0.25f)});
    const std::size_t start = static_cast<std::size_t>(0.01 * kRate);
    const std::vector<float> first = Block();
    // The gain rises by 1/256 of its target per frame: the first frame has 1/256 of it and the
    // last one all of it.
    EXPECT_NEAR(first[0], beep[start] * 0.5f / kFrames, 1e-6f) << "the gain glides up from silence";
    EXPECT_NEAR(first[(kFrames - 1) * 2], beep[start + kFrames - 1] * 0.5f, 1e-6f);
    // No new snapshot: the voice plays on, gains held.
    const std::vector<float> second = Block();
    for (std::size_t frame = 0; frame < kFrames; frame += 37) {
        EXPECT_NEAR(second[frame * 2], beep[start + kFrames + frame] * 0.5f, 1e-6f);
        EXPECT_NEAR(second[frame * 2 + 1], beep[start + kFrames + frame] * 0.25f, 1e-6f);
    }
}

TEST_F(SoundMixerTest, TheMixerResyncsOnlyWhenTheSourcesJump) {
    const std::vector<float>& engine = Samples("engine_loop");
    const Voice note{7, 1, 0.0, 1.0f, 1.0f, 1.0f, true};
    Submit({note});
    // Uses up the fade-in, so that later blocks carry full gain and can be compared with the bare
    // samples.
    Block();
    // A snapshot a little behind the mixer's own position (frame jitter) changes nothing...
    Voice behind = note;
    behind.time = 0.001;
    Submit({behind});
    std::vector<float> block = Block();
    // One block has been played, so the mixer stands at sample 256 and goes on from there in spite
    // of the time in the snapshot.
    EXPECT_NEAR(block[0], engine[kFrames], 1e-6f);
    // ...a jump does: the mixer goes where the source is.
    Voice jumped = note;
    jumped.time = 0.5;
    Submit({jumped});
    block = Block();
    EXPECT_NEAR(block[0], engine[static_cast<std::size_t>(0.5 * kRate)], 1e-6f);
}

TEST_F(SoundMixerTest, PitchLoopsEndsAndVoicesThatLeaveFadeOut) {
    const std::vector<float>& engine = Samples("engine_loop");
    // Twice the pitch reads every other sample; a loop wraps at its end.
    const double nearEnd = (static_cast<double>(engine.size()) - 100.0) / kRate;
    Submit({{3, 1, nearEnd, 2.0f, 1.0f, 1.0f, true}});
    Block();
    std::vector<float> block = Block();
    // Starting 100 samples before the end, the first block reads 2 * 256 = 512 samples, so the
    // second one begins 412 samples after the start of the clip.
    const std::size_t wrapped = (engine.size() - 100 + 2 * kFrames) % engine.size();
    EXPECT_NEAR(block[0], engine[wrapped], 1e-5f);

    // A voice gone from the snapshot fades out over one block, then is silent.
    Submit({});
    block = Block();
    EXPECT_NEAR(block[(kFrames - 1) * 2], 0.0f, 1e-6f);
    EXPECT_EQ(Block(), std::vector<float>(kFrames * 2, 0.0f));

    // A one-off clip stops at its end even while the sources still report it.
    Submit({Beep(0.12 - 10.0 / kRate, 1.0f, 1.0f, 9)});
    block = Block();
    for (std::size_t frame = 10; frame < kFrames; ++frame) EXPECT_EQ(block[frame * 2], 0.0f) << frame;
    // The same key is sent again with a time before the end, and the mixer must remember that this
    // voice has finished.
    Submit({Beep(0.12 - 10.0 / kRate, 1.0f, 1.0f, 9)});
    EXPECT_EQ(Block(), std::vector<float>(kFrames * 2, 0.0f)) << "it does not start over";
}

// The game thread hands snapshots over while the audio thread mixes, as in the window: neither waits
// for the other, and every block comes out whole (run it under a sanitizer of threads).
TEST_F(SoundMixerTest, SnapshotsArriveWhileTheAudioThreadMixes) {
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // A plain bool is enough: the audio thread alone touches it while running, and the join comes
    // before the final read.
    bool finite = true;
    std::thread audio([&] {
        std::vector<float> stereo(kFrames * 2);
        while (!done.load()) {
            mixer_.Mix(stereo);
            for (const float sample : stereo) finite = finite && std::isfinite(sample);
            ++blocks;
        }
    });
    // Goes on until there have been 2000 snapshots and 200 blocks, so the two threads overlap even
    // when one of them is slow to start.
    for (int frame = 0; frame < 2000 || blocks.load() < 200; ++frame) {
        // The beep's key cycles through 1, 2 and 3, so a voice leaves and another enters with each
        // snapshot, while the engine voice keeps key 5.
        Submit({Beep(0.001 * (frame % 100), 0.5f, 0.5f, 1 + frame % 3), {5, 1, 0.01 * frame, 1.5f, 0.2f, 0.3f, true}});
    }
    done = true;
    audio.join();
    EXPECT_TRUE(finite);
}

TEST_F(SoundMixerTest, TheMixIsClippedToTheDevicesRange) {
    // At a gain of 40 a sample of 0.05 already becomes 2, well outside the range. The named list
    // keeps its array alive until Submit() has read it.
    std::initializer_list<Voice> loud = {{1, 1, 0.0, 1.0f, 40.0f, 40.0f, true}};
    Submit(loud);
    Block();
    for (const float sample : Block()) {
        EXPECT_LE(sample, 1.0f);
        EXPECT_GE(sample, -1.0f);
    }
}

}  // namespace
}  // namespace platform
