#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's sounds, made in code once at start for the clips of the clip list: the engine note
// (a loop whose pitch follows the revolutions), the horn, beeps, clicks, whooshes, the siren and
// short music loops. A clip the synthesizer has no sound for stays silent, with a warning.
// Immutable after construction, so the audio thread may read it while the game runs.
class ClipSynthesizer {
  public:
    static constexpr int kSampleRate = 48000;

    struct Clip {
        std::string name;
        std::vector<float> samples;  // mono, kSampleRate
        // Music: a short pattern that repeats for as long as the clip plays.
        bool repeats = false;
    };

    explicit ClipSynthesizer(const std::vector<std::shared_ptr<const AudioClip>>& clips);

    // -1 for a name that is not in the list.
    int IndexOf(std::string_view name) const;
    const Clip& clip(int index) const { return clips_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(clips_.size()); }

  private:
    std::vector<Clip> clips_;
};

}  // namespace platform
