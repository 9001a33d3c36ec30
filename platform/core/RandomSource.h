#pragma once

#include <cstdint>
#include <deque>

namespace platform {

// A seedable pseudo-random source with the game's three draws. The same seed gives the same sequence
// on every run and build. Tests can pin the next results of each draw; pinned results are clamped into
// the requested range so that a test can never push game code outside it.
class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = kDefaultSeed);

    void Seed(std::uint64_t seed);

    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends included; the ends may come in either order.
    float Range(float min, float max);

    void PinValue(float value) { pinnedValues_.push_back(value); }
    void PinInt(int value) { pinnedInts_.push_back(value); }
    void PinFloat(float value) { pinnedFloats_.push_back(value); }
    void ClearPins();

    static constexpr std::uint64_t kDefaultSeed = 0x5EED'0F'DA'7A'C0FFEEull;

  private:
    std::uint64_t Next();
    float UnitFloat();

    std::uint64_t state_[4];
    std::deque<float> pinnedValues_;
    std::deque<int> pinnedInts_;
    std::deque<float> pinnedFloats_;
};

}  // namespace platform
