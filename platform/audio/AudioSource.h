#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// An emitter of sound. The settings are plain fields (set them, then Play); the play state is kept
// here and advanced by the AudioSystem at the end of each frame in real time (see AudioSystem).
//
// Rules: a source plays on enable when playOnAwake is set and it has a clip; disabling it stops it.
// A non-looping clip stops once its length has played, a looping one wraps. Pause holds the position
// until UnPause. While the listener is paused, sources hold unless ignoreListenerPause is set.
// A voice started during a frame first advances in the next frame: the frame's delta had passed
// before it began. Pitch scales the play speed (negative values hold: nothing plays backwards).
// A copy of a source takes its settings and starts silent.
class AudioSource final : public Component {
  public:
    // One clip played over the main clip by PlayOneShot.
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        std::uint64_t startFrame = 0;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);

    // A temporary object at `position` plays the clip fully positional and removes itself once the
    // clip has played. Returns its source, or null (with a warning) when there is no clip.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> pointClip, Vec3 position,
                                        float pointVolume = 1.0f);

    // True while the main clip or a one-shot plays; false while paused, still true while the listener
    // is paused.
    bool isPlaying() const;
    bool isPaused() const { return playback_.paused; }
    // Play position of the main clip in seconds (0 when it is not playing).
    float time() const;
    void SetTime(float seconds);
    const std::vector<OneShot>& oneShots() const { return playback_.oneShots; }

    // What the front end plays the main clip at: 0 when muted, else the clamped volume times the
    // listener's volume unless that is ignored. One-shots play at this times their scale.
    float EffectiveVolume() const;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float spatialBlend = 0.0f;  // 0: non-positional, 1: fully positional
    float dopplerLevel = 1.0f;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool mute = false;

  private:
    friend class AudioSystem;

    // Runtime state that a copied source does not take over.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) : Playback() {}
        Playback& operator=(const Playback&) = delete;

        bool playing = false;
        bool paused = false;
        bool destroyWhenFinished = false;
        double time = 0.0;
        std::uint64_t startFrame = 0;
        std::vector<OneShot> oneShots;
    };

    void Advance(double realDelta, bool listenerPaused, std::uint64_t frame);
    // Nothing for Advance to do: no voice sounds and no end is waited for (most sources, most frames).
    bool Idle() const {
        return !playback_.playing && playback_.oneShots.empty() && !playback_.destroyWhenFinished;
    }
    bool CanPlay(const char* operation) const;

    Playback playback_;
};

}  // namespace platform
