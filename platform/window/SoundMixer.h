#pragma once

#include "platform/window/LatestValue.h"
#include "platform/window/SoundSnapshot.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

class ClipSynthesizer;

// Mixes the voices of the latest sound snapshot into stereo samples, on the audio device's thread.
// The game thread submits a snapshot per frame; the mixer takes it without waiting (LatestValue) and
// keeps its own play position for each voice, so sound runs smoothly between frames: a voice starts
// at the position the snapshot gives, and is set back to it only when the two drift apart by more
// than kResyncSeconds (a restart, a jump). Gains glide over one mixed block, and a voice that left
// the snapshot fades out over one block, so that nothing clicks.
class SoundMixer {
  public:
    static constexpr double kResyncSeconds = 0.15;

    explicit SoundMixer(const ClipSynthesizer& clips) : clips_(clips) {}

    // Game thread.
    void Submit(const SoundSnapshot& snapshot);
    // Audio thread: fills interleaved left/right samples.
    void Mix(std::span<float> stereo);

  private:
    struct Cursor {
        std::uint64_t key = 0;
        int clip = -1;
        double position = 0.0;  // samples
        double lastSnapshotTime = -1.0;
        float pitch = 1.0f;
        bool loop = false;
        float gainLeft = 0.0f;  // at the end of the last block
        float gainRight = 0.0f;
        float targetLeft = 0.0f;
        float targetRight = 0.0f;
        bool heard = false;  // in the latest snapshot
    };

    void Follow(const SoundSnapshot& snapshot);
    void MixCursor(Cursor& cursor, std::span<float> stereo);

    const ClipSynthesizer& clips_;
    LatestValue<SoundSnapshot> snapshots_;
    // Audio thread only.
    std::array<Cursor, SoundSnapshot::kMaxVoices * 2> cursors_{};
    int cursorCount_ = 0;
};

}  // namespace platform
