/*
 * Tracks how far the main clip and the one-shots have played. Enabling registers the source with
 * the AudioSystem, whose late-frame pass calls Advance; disabling stops and unregisters it. The
 * public calls only change the playback state, which Advance then moves on. Each voice has its own
 * position and start frame, but a single pause flag covers them all.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::uint64_t CurrentFrame() {
    return Engine::Current().Clock().frameCount;
}

// Moves a voice on; false once a non-looping voice has played its clip.
bool AdvanceVoice(double& time, std::uint64_t startFrame, const AudioClip& clip, bool looping, double step,
                  std::uint64_t frame) {
    if (startFrame == frame) return true;
    time += step;
    const double length = clip.length();
    if (time < length) return true;
    if (!looping) return false;
    // Keeps the overshoot: a 2 s clip at 1.9 s moved on by 0.3 s lands at 0.2 s. A clip of length
    // 0 stays at 0, as fmod by zero gives NaN.
    time = length > 0.0 ? std::fmod(time, length) : 0.0;
    return true;
}

}  // namespace

void AudioSource::OnEnable() {
    AudioSystem::Ensure().Register(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Only looks the system up, so disabling a source never creates one.
    if (auto* system = Engine::Current().GetSystem<AudioSystem>()) system->Unregister(*this);
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource.{} on '{}' ignored: the source is disabled or inactive", operation, name());
    return false;
}

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    // Restarts a clip that is already playing. Clearing the pause flag also releases one-shots
    // that were held.
    playback_.playing = true;
    playback_.paused = false;
    playback_.time = 0.0;
    playback_.startFrame = CurrentFrame();
}

void AudioSource::Stop() {
    playback_.playing = false;
    playback_.paused = false;
    playback_.time = 0.0;
    playback_.oneShots.clear();
}

void AudioSource::Pause() {
    // With nothing to hold the flag stays off, so a later one-shot is not born paused.
    if (playback_.playing || !playback_.oneShots.empty()) playback_.paused = true;
}

void AudioSource::UnPause() {
    if (!playback_.paused) return;
    playback_.paused = false;
    // Resumed voices start sounding now, like newly started ones.
    const std::uint64_t frame = CurrentFrame();
    playback_.startFrame = frame;
    for (OneShot& shot : playback_.oneShots) shot.startFrame = frame;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Warning("AudioSource.PlayOneShot on '{}' was given no clip", name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // The pause flag is left alone, so a one-shot added to a paused source waits for UnPause or
    // Play.
    playback_.oneShots.push_back({std::move(oneShotClip), 0.0, volumeScale, CurrentFrame()});
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> pointClip, Vec3 position,
                                          float pointVolume) {
    if (!pointClip) {
        Log::Warning("PlayClipAtPoint was given no clip");
        return nullptr;
    }
    GameObject& object = GameObject::Create("One shot audio");
    object.transform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = std::move(pointClip);
    source.volume = pointVolume;
    source.spatialBlend = 1.0f;
    // Tells Advance to destroy the whole object once nothing plays on it.
    source.playback_.destroyWhenFinished = true;
    source.Play();
    return &source;
}

bool AudioSource::isPlaying() const {
    return !playback_.paused && (playback_.playing || !playback_.oneShots.empty());
}

float AudioSource::time() const {
    return playback_.playing ? static_cast<float>(playback_.time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!playback_.playing || !clip) return;
    // Asking for 12 s in a 5 s clip gives 5; the next step then ends the clip or wraps it. NaN and
    // infinity give 0.
    playback_.time =
        std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, double{clip->length()}) : 0.0;
}

float AudioSource::EffectiveVolume() const {
    if (mute || std::isnan(volume)) return 0.0f;
    const float own = math::Clamp01(volume);
    return ignoreListenerVolume ? own : own * AudioListener::Volume();
}

void AudioSource::Advance(double realDelta, bool listenerPaused, std::uint64_t frame) {
    if (playback_.paused || (listenerPaused && !ignoreListenerPause)) return;
    // Pitch 1.5 turns a delta of 0.02 s into 0.03 s of clip. With 0.0 as the first argument, max
    // gives 0 for a NaN pitch too.
    const double step = realDelta * std::max(0.0, double{pitch});
    if (playback_.playing) {
        // The clip is a public field and may have been cleared while playing, which ends the main
        // voice here.
        playback_.playing =
            clip && AdvanceVoice(playback_.time, playback_.startFrame, *clip, loop, step, frame);
        if (!playback_.playing) playback_.time = 0.0;
    }
    std::erase_if(playback_.oneShots, [&](OneShot& shot) {
        return !AdvanceVoice(shot.time, shot.startFrame, *shot.clip, false, step, frame);
    });
    // A paused source has returned above, so not playing means finished here.
    if (playback_.destroyWhenFinished && !isPlaying()) Destroy(gameObject());
}

}  // namespace platform
