/*
 * Turns sound snapshots into audio blocks. Submit publishes a copy from the game thread; on the
 * audio thread Mix takes the newest one, if there is one, lets Follow match its voices to cursors
 * by key, and has MixCursor add each cursor to the block. Cursors persist between blocks and
 * advance by themselves, so sound goes on when no new snapshot has arrived.
 */
#include "platform/window/SoundMixer.h"

#include "platform/window/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kRate = ClipSynthesizer::kSampleRate;

// An empty clip never wraps, which keeps its size of 0 out of the fmod calls here and in
// MixCursor.
bool Wraps(const ClipSynthesizer::Clip& clip, bool loop) {
    return (loop || clip.repeats) && !clip.samples.empty();
}

// The sample position of a play time, inside the clip when it wraps.
double SamplePosition(const ClipSynthesizer::Clip& clip, bool loop, double seconds) {
    const double position = std::max(seconds, 0.0) * kRate;
    return Wraps(clip, loop) ? std::fmod(position, static_cast<double>(clip.samples.size())) : position;
}

}  // namespace

void SoundMixer::Submit(const SoundSnapshot& snapshot) {
    snapshots_.back() = snapshot;
    snapshots_.Publish();
}

// All cursors are first marked unheard with target gain 0; voices in the snapshot then undo that.
// Whatever is left fades out in the next MixCursor.
void SoundMixer::Follow(const SoundSnapshot& snapshot) {
    for (int index = 0; index < cursorCount_; ++index) {
        cursors_[static_cast<std::size_t>(index)].heard = false;
        cursors_[static_cast<std::size_t>(index)].targetLeft = 0.0f;
        cursors_[static_cast<std::size_t>(index)].targetRight = 0.0f;
    }
    for (int v = 0; v < snapshot.count; ++v) {
        const Voice& voice = snapshot.voices[static_cast<std::size_t>(v)];
        if (voice.clip < 0 || voice.clip >= clips_.count()) continue;
        const ClipSynthesizer::Clip& clip = clips_.clip(voice.clip);
        const auto begin = cursors_.begin();
        const auto end = begin + cursorCount_;
        auto cursor = std::find_if(begin, end, [&](const Cursor& c) { return c.key == voice.key; });
        const double wanted = SamplePosition(clip, voice.loop, voice.time);
        if (cursor == end) {
            // Mix keeps only heard cursors, so the array has space for a full set of fading voices
            // beside a full set of new ones. If it is full anyway, the voice is skipped until a
            // later snapshot.
            if (cursorCount_ == static_cast<int>(cursors_.size())) continue;
            cursor = end;
            ++cursorCount_;
            *cursor = Cursor{voice.key, voice.clip, wanted};
        } else {
            double drift = std::abs(cursor->position - wanted);
            // In a loop the shorter way round counts: in 48000 samples, positions 47900 and 100
            // are 200 apart, not 47800, so passing the seam forces no resync.
            if (Wraps(clip, voice.loop)) drift = std::min(drift, static_cast<double>(clip.samples.size()) - drift);
            if (drift > kResyncSeconds * kRate) cursor->position = wanted;
        }
        cursor->heard = true;
        cursor->pitch = voice.pitch;
        cursor->loop = voice.loop;
        cursor->targetLeft = voice.gainLeft;
        cursor->targetRight = voice.gainRight;
    }
}

void SoundMixer::MixCursor(Cursor& cursor, std::span<float> stereo) {
    const std::vector<float>& samples = clips_.clip(cursor.clip).samples;
    const bool wraps = Wraps(clips_.clip(cursor.clip), cursor.loop);
    const auto size = static_cast<double>(samples.size());
    const std::size_t frames = stereo.size() / 2;
    const double step = std::max(cursor.pitch, 0.0f);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // A clip that doesn't wrap adds nothing past its end, and its cursor stays there. Empty
        // clips leave here too, before any sample is read.
        if (cursor.position >= size) {
            if (!wraps) break;
            cursor.position = std::fmod(cursor.position, size);
        }
        const auto index = static_cast<std::size_t>(cursor.position);
        const double fraction = cursor.position - static_cast<double>(index);
        // Interpolation at the last sample blends into the first one when wrapping, and otherwise
        // holds the last.
        const std::size_t next = index + 1 < samples.size() ? index + 1 : (wraps ? 0 : index);
        const float value = static_cast<float>(samples[index] * (1.0 - fraction) + samples[next] * fraction);
        // Reaches exactly 1 on the last frame, so the next block continues from the target gain
        // without a step. New cursors start at gain 0 and so fade in.
        const float glide = static_cast<float>(frame + 1) / static_cast<float>(frames);
        stereo[frame * 2] += value * (cursor.gainLeft + (cursor.targetLeft - cursor.gainLeft) * glide);
        stereo[frame * 2 + 1] += value * (cursor.gainRight + (cursor.targetRight - cursor.gainRight) * glide);
        cursor.position += step;
    }
    cursor.gainLeft = cursor.targetLeft;
    cursor.gainRight = cursor.targetRight;
}

void SoundMixer::Mix(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (snapshots_.TakeLatest()) Follow(snapshots_.front());
    // Compacts in place: kept never passes index, so no cursor is overwritten before it is mixed.
    int kept = 0;
    for (int index = 0; index < cursorCount_; ++index) {
        Cursor& cursor = cursors_[static_cast<std::size_t>(index)];
        MixCursor(cursor, stereo);
        // A voice that left the snapshot has faded out in this block. One that played to its end stays
        // (silent) while the sources still report it, so that it does not start over.
        if (cursor.heard) cursors_[static_cast<std::size_t>(kept++)] = cursor;
    }
    cursorCount_ = kept;
    for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace platform
