// One seeded random generator for the whole run.
//
// The game's ranges follow one rule everywhere: an integer drawn in [lo, hi) includes the lower bound
// and excludes the upper one; a float drawn in [lo, hi] includes both. The generator is our own
// (PCG32) so that a seed gives the same numbers on every compiler and standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1);

    void Seed(std::uint64_t seed);

    // An integer in [lo, hi). When hi <= lo the range is empty and lo is returned, as a game
    // engine's range does.
    int Range(int lo, int hi);

    // A float in [lo, hi], both bounds included.
    float Range(float lo, float hi);

    // The raw 32-bit output; exposed so that tests and the replay check can compare states.
    std::uint32_t NextU32();
    std::uint64_t State() const { return state_; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
