#pragma once

#include <array>
#include <cstdint>

namespace platform {

class ClipSynthesizer;

// One sound playing at the moment of a snapshot, as the mixer needs it.
struct Voice {
    std::uint64_t key = 0;  // the same while one play-out of one clip goes on
    int clip = -1;          // index in the clip synthesizer
    double time = 0.0;      // play position in seconds
    float pitch = 1.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    bool loop = false;
};

// What the audio sources play at the end of a frame: their main clips and one-shots with volumes
// and the pan and distance attenuation of spatial sources against the active listener.
struct SoundSnapshot {
    static constexpr int kMaxVoices = 64;

    std::array<Voice, kMaxVoices> voices{};
    int count = 0;

    // The sources of the current engine that are heard now (playing, not held by a pause, not silent);
    // beyond kMaxVoices the loudest win.
    static void Capture(const ClipSynthesizer& clips, SoundSnapshot& snapshot);
};

}  // namespace platform
