#include "platform/window/ClipSynthesizer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace platform {
namespace {

constexpr double kRate = ClipSynthesizer::kSampleRate;
constexpr double kTau = 2.0 * std::numbers::pi;
constexpr float kMusicBarSeconds = 8.0f;
// The clip list gives the lengths; none of our sounds runs longer, however long a clip claims to be.
constexpr double kLongestSound = 30.0;

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::clamp(seconds, 0.0, kLongestSound) * kRate), 0.0f);
}

// A short linear rise and fall at the ends, so that no clip starts or stops with a click.
float Envelope(double t, double length, double attack, double release) {
    return static_cast<float>(std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0));
}

// The same noise on every run: the sounds must not depend on the process.
class Noise {
  public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x2545F491u;
};

// An idling engine: a low fundamental with falling harmonics and the firing pulse of every other
// revolution. 55 Hz fits whole periods into any whole-second loop, so the loop has no seam.
std::vector<float> EngineNote(double seconds) {
    std::vector<float> out = Silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) value += std::sin(kTau * 55.0 * harmonic * t) / harmonic;
        value += 0.5 * std::sin(kTau * 27.5 * t);
        out[i] = static_cast<float>(0.22 * value);
    }
    return out;
}

// Two detuned square-ish tones, as a car horn sounds.
std::vector<float> Horn(double seconds) {
    std::vector<float> out = Silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double a = std::tanh(4.0 * std::sin(kTau * 392.0 * t));
        const double b = std::tanh(4.0 * std::sin(kTau * 494.0 * t));
        out[i] = static_cast<float>(0.25 * (a + b)) * Envelope(t, seconds, 0.01, 0.05);
    }
    return out;
}

std::vector<float> Beep(double seconds, double frequency) {
    std::vector<float> out = Silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(0.5 * std::sin(kTau * frequency * t)) * Envelope(t, seconds, 0.005, 0.03);
    }
    return out;
}

// A tick of noise and a high partial that dies within a few milliseconds.
std::vector<float> Click(double seconds) {
    std::vector<float> out = Silence(seconds);
    Noise noise;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double decay = std::exp(-t / 0.004);
        out[i] = static_cast<float>(decay * (0.4 * noise.Next() + 0.5 * std::sin(kTau * 2200.0 * t)));
    }
    return out;
}

// Noise swelling and fading through a low-pass filter that opens and closes with it.
std::vector<float> Whoosh(double seconds) {
    std::vector<float> out = Silence(seconds);
    Noise noise;
    double filtered = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = std::sin(std::numbers::pi * std::clamp(t / seconds, 0.0, 1.0));
        filtered += (0.02 + 0.2 * swell) * (noise.Next() - filtered);
        out[i] = static_cast<float>(1.2 * swell * filtered);
    }
    return out;
}

// A tone gliding from one frequency to another.
std::vector<float> Sweep(double seconds, double from, double to) {
    std::vector<float> out = Silence(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTau * (from + (to - from) * t / seconds) / kRate;
        out[i] = static_cast<float>(0.35 * std::sin(phase)) * Envelope(t, seconds, 0.01, 0.05);
    }
    return out;
}

// Quick ticks, as points counted up on a results panel.
std::vector<float> Ticks(double seconds) {
    std::vector<float> out = Silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double inTick = std::fmod(t, 0.06);
        out[i] = static_cast<float>(0.35 * std::exp(-inTick / 0.01) * std::sin(kTau * 1500.0 * t));
    }
    return out;
}

// A siren rising and falling once per second; whole cycles, so it loops cleanly.
std::vector<float> Siren(double seconds) {
    std::vector<float> out = Silence(std::max(1.0, std::round(seconds)));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTau * (900.0 + 300.0 * std::sin(kTau * t)) / kRate;
        out[i] = static_cast<float>(0.35 * std::sin(phase));
    }
    return out;
}

// An eight-second bar of music: a bass on the root of each chord, an arpeggio above it.
std::vector<float> Music(double beatsPerMinute, const std::array<double, 4>& chordRoots) {
    std::vector<float> out = Silence(kMusicBarSeconds);
    const double beat = 60.0 / beatsPerMinute;
    const double chordLength = kMusicBarSeconds / static_cast<double>(chordRoots.size());
    constexpr std::array<double, 4> kArpeggio = {1.0, 1.25, 1.5, 2.0};  // root, third, fifth, octave
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double root = chordRoots[static_cast<std::size_t>(t / chordLength) % chordRoots.size()];
        const double inChord = std::fmod(t, chordLength);
        const double bass = std::sin(kTau * root * 0.5 * t) * Envelope(inChord, chordLength, 0.02, 0.1);
        const double step = beat * 0.5;
        const auto note = static_cast<std::size_t>(t / step);
        const double inNote = std::fmod(t, step);
        const double arpeggio = std::sin(kTau * root * 2.0 * kArpeggio[note % kArpeggio.size()] * t) *
                                std::exp(-inNote / (step * 0.4));
        out[i] = static_cast<float>(0.3 * bass + 0.18 * arpeggio);
    }
    return out;
}

using Maker = std::function<std::vector<float>(double seconds)>;

struct Recipe {
    std::string_view name;
    Maker make;
    bool repeats = false;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"engine_loop", [](double s) { return EngineNote(std::max(1.0, std::round(s))); }},
        {"horn", Horn},
        {"click", Click},
        {"bomb_timer_beep", [](double s) { return Beep(s, 1000.0); }},
        {"near_miss_whoosh", Whoosh},
        {"label_slide", [](double s) { return Sweep(s, 400.0, 1200.0); }},
        {"counting_points", Ticks},
        {"siren", Siren},
        {"menu_music", [](double) { return Music(96.0, {110.0, 87.31, 130.81, 98.0}); }, true},
        {"race_music_highway", [](double) { return Music(128.0, {82.41, 110.0, 98.0, 73.42}); }, true},
        {"race_music_night_drive", [](double) { return Music(110.0, {69.3, 92.5, 82.41, 61.74}); }, true},
    };
    return recipes;
}

}  // namespace

ClipSynthesizer::ClipSynthesizer(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    for (const auto& clip : clips) {
        if (!clip) continue;
        const auto& recipes = Recipes();
        const auto recipe = std::find_if(recipes.begin(), recipes.end(),
                                         [&](const Recipe& candidate) { return candidate.name == clip->name(); });
        if (recipe == recipes.end()) {
            Log::Warning("No sound is made for the audio clip '{}': it plays silent", clip->name());
            clips_.push_back({clip->name(), Silence(clip->length()), false});
            continue;
        }
        clips_.push_back({clip->name(), recipe->make(clip->length()), recipe->repeats});
    }
}

int ClipSynthesizer::IndexOf(std::string_view name) const {
    const auto found =
        std::find_if(clips_.begin(), clips_.end(), [&](const Clip& clip) { return clip.name == name; });
    return found == clips_.end() ? -1 : static_cast<int>(found - clips_.begin());
}

}  // namespace platform
