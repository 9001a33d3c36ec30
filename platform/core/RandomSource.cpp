/*
 * Each public draw first looks in its own queue of pinned results and, if one waits, returns it
 * clamped without advancing the generator. Otherwise it takes one 64-bit word from Next and scales
 * it to the range asked for. Seed fills the generator's four state words and leaves the pins
 * alone.
 */
#include "platform/core/RandomSource.h"

#include <algorithm>

namespace platform {
namespace {

// Advances x through the reference, so Seed gets a new word at each call. The mixing is
// one-to-one, so at most one of the four words can be zero; an all-zero state would make Next
// return 0 forever.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

template <typename T>
bool TakePinned(std::deque<T>& pins, T& out) {
    if (pins.empty()) return false;
    out = pins.front();
    pins.pop_front();
    return true;
}

}  // namespace

RandomSource::RandomSource(std::uint64_t seed) {
    Seed(seed);
}

void RandomSource::Seed(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = SplitMix(seed);
}

void RandomSource::ClearPins() {
    pinnedValues_.clear();
    pinnedInts_.clear();
    pinnedFloats_.clear();
}

// xoshiro256**: fast, well distributed, and fully specified, so sequences are identical everywhere.
std::uint64_t RandomSource::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

float RandomSource::UnitFloat() {
    // 24 random bits over 2^24 - 1 steps, so that both 0 and 1 can be drawn.
    constexpr float kSteps = static_cast<float>((1u << 24) - 1u);
    // The top 24 bits fit a float exactly: a draw of 0 gives 0, and 16777215 / 16777215 gives 1.
    return static_cast<float>(Next() >> 40) / kSteps;
}

float RandomSource::Value() {
    float pinned;
    if (TakePinned(pinnedValues_, pinned)) return std::clamp(pinned, 0.0f, 1.0f);
    return UnitFloat();
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    int pinned;
    if (TakePinned(pinnedInts_, pinned))
        return std::clamp(pinned, minInclusive, std::max(minInclusive, maxExclusive - 1));
    // Returns without drawing, so an empty range does not move the sequence on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span of two ints can exceed int. Range(3, 10) has span 7, so a draw
    // of 16 gives 3 + 16 % 7 = 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float RandomSource::Range(float min, float max) {
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    float pinned;
    if (TakePinned(pinnedFloats_, pinned)) return std::clamp(pinned, low, high);
    // Rounding can carry the sum just past an end, hence the clamp.
    return std::clamp(low + (high - low) * UnitFloat(), low, high);
}

}  // namespace platform
