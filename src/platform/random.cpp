/*
 * Turns a seed into a repeatable stream of numbers. Both ranges draw from NextU32, which advances
 * the one state they share. Adding, dropping or reordering a draw therefore changes the results
 * that follow.
 */
#include "platform/random.h"

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 1442695040888963407ULL;
}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // The reference PCG32 seeding sequence.
    state_ = 0;
    inc_ = (kStream << 1U) | 1U;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // For rot 0 the left shift is (~0 + 1) & 31 = 0; a plain 32 - rot would shift by 32, which is
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1U) & 31U));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first because hi - lo can overflow an int, as from -2000000000 to 2000000000.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Lemire's unbiased bounded draw: multiply, and reject the few values that would bias the result.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for a span of 6. It is below span, so a low of at least span
        // needs no division.
        const std::uint32_t threshold = (~span + 1U) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(m >> 32U));
}

float Random::Range(float lo, float hi) {
    // Dividing by 2^32 - 1 makes both ends reachable.
    const double unit = static_cast<double>(NextU32()) / 4294967295.0;
    return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - lo) * unit);
}

}  // namespace engine
