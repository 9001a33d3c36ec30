/*
 * Captures what should be audible this frame as a flat list of voices, which the mixer can use
 * without touching game objects. Capture walks the active objects' playing sources; Place works
 * out distance gain and pan, and Add turns each clip or one-shot into a voice with left and right
 * gains. Each voice's key is hashed from what identifies it, so it stays the same between frames
 * and SoundMixer can carry on its play position.
 */
#include "platform/window/SoundSnapshot.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/window/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Folds one more value into a key. The order of the values matters, and equal inputs give equal
// keys, which is what lets a voice be recognised in the next snapshot.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    std::uint64_t z = seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Address(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Where the listener hears a source from: distance attenuation (the inverse distance beyond the
// source's minimum distance, silent past its maximum) and a pan from -1 (left) to 1 (right), both
// blended by the source's spatial blend.
struct Placement {
    float gain = 1.0f;
    float pan = 0.0f;
};

Placement Place(const AudioSource& source, const AudioListener* listener) {
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // No listener, or a blend of 0, means full gain and no pan.
    if (listener == nullptr || blend <= 0.0f) return {};
    const Vec3 offset = source.transform().position() - listener->transform().position();
    const float distance = math::Magnitude(offset);
    // The floor keeps the division below defined when both the minimum distance and the real
    // distance are 0.
    const float nearest = std::max(source.minDistance, 1e-3f);
    // With a minimum of 2 and a maximum of 50, a source at 8 gets 2 / 8 = 0.25; at a blend of 0.5
    // its gain is 0.5 + 0.5 * 0.25 = 0.625.
    const float attenuation = distance >= source.maxDistance ? 0.0f : nearest / std::max(distance, nearest);
    // Almost on top of the listener there is no usable direction, so the sound stays centred.
    const float side = distance > 1e-4f ? glm::dot(offset / distance, listener->transform().right()) : 0.0f;
    return {1.0f - blend + blend * attenuation, blend * side};
}

void Add(std::vector<Voice>& voices, std::uint64_t key, int clip, double time, float volume, bool loop,
         const AudioSource& source, Placement placement) {
    // Voices that can't be heard are dropped here, so they take no place from others under the
    // voice limit.
    if (clip < 0 || volume <= 0.0f || placement.gain <= 0.0f) return;
    const float gain = volume * placement.gain;
    // Pan only lowers the far side: 0.5 leaves the right at full gain and halves the left, and 1
    // silences the left.
    voices.push_back({key, clip, time, source.pitch, gain * std::min(1.0f, 1.0f - placement.pan),
                      gain * std::min(1.0f, 1.0f + placement.pan), loop});
}

}  // namespace

void SoundSnapshot::Capture(const ClipSynthesizer& clips, SoundSnapshot& snapshot) {
    std::vector<Voice> voices;
    const AudioListener* listener = AudioListener::Active();
    const bool listenerPaused = AudioListener::Paused();
    for (const auto& object : Engine::Current().Objects()) {
        if (object == nullptr || !object->activeInHierarchy()) continue;
        for (const AudioSource* source : object->GetComponents<AudioSource>()) {
            if (!source->enabled() || !source->isPlaying() || source->pitch <= 0.0f) continue;
            if (listenerPaused && !source->ignoreListenerPause) continue;
            const Placement placement = Place(*source, listener);
            const float volume = source->EffectiveVolume();
            const std::uint64_t origin = Address(source);
            // The clip's address is part of the key because the mixer's cursor keeps the clip it
            // began with: a source that changes clips gets a new cursor while the old one fades
            // out.
            if (source->clip && source->time() > 0.0f) {
                Add(voices, Mix(origin, Address(source->clip.get())), clips.IndexOf(source->clip->name()),
                    source->time(), volume, source->loop, *source, placement);
            }
            const auto& shots = source->oneShots();
            for (std::size_t index = 0; index < shots.size(); ++index) {
                const AudioSource::OneShot& shot = shots[index];
                if (!shot.clip) continue;
                std::uint64_t key = Mix(Mix(origin, Address(shot.clip.get())), shot.startFrame);
                // Counts earlier shots with the same clip and start frame. Two such shots get 0
                // and 1 and so different keys; with one key they would share a single cursor.
                key = Mix(key, static_cast<std::uint64_t>(std::count_if(
                                   shots.begin(), shots.begin() + static_cast<std::ptrdiff_t>(index),
                                   [&](const AudioSource::OneShot& earlier) {
                                       return earlier.clip == shot.clip && earlier.startFrame == shot.startFrame;
                                   })));
                Add(voices, key, clips.IndexOf(shot.clip->name()), shot.time, volume * shot.volumeScale, false,
                    *source, placement);
            }
        }
    }
    if (voices.size() > static_cast<std::size_t>(kMaxVoices)) {
        // Over the limit, the voices with the highest summed left and right gain stay. Their order
        // doesn't matter to the mixer, which matches by key.
        std::partial_sort(voices.begin(), voices.begin() + kMaxVoices, voices.end(), [](const Voice& a, const Voice& b) {
            return a.gainLeft + a.gainRight > b.gainLeft + b.gainRight;
        });
        voices.resize(kMaxVoices);
    }
    // Only the first count entries are valid; the ones after them may hold voices of an earlier
    // frame.
    snapshot.count = static_cast<int>(voices.size());
    std::copy(voices.begin(), voices.end(), snapshot.voices.begin());
}

}  // namespace platform
