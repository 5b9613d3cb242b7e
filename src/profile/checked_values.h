// Profile values checked where they enter the game, and the saturating sums the game keeps them with.
//
// The store file is outside the game's hands: an edited or damaged profile can hold any number. A
// value the game would index with, divide by or add to is read through one of these, which keep it
// in its range. An out-of-range value is replaced (by the first-run value or the nearest valid
// one), written back so the profile mends itself, and logged as a warning. Written back, the next
// read is valid again, so each bad value is reported once.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {
class Log;
class PreferenceStore;
}  // namespace engine

namespace game {

// The most gold, gems or catching devices a profile holds; gains beyond it are not kept.
inline constexpr int kMaxCurrency = 999'999'999;
// The most one stored part of a stat (base, level gain, stage gain) may be; real ones stay in the
// thousands, and four totals of parts this size still sum without overflowing.
inline constexpr int kMaxStatPart = 1'000'000;
// The most a rune bonus in percent may be; the top rune level stays under a hundred.
inline constexpr int kMaxRunePercent = 10'000;
// The most experience a monster may carry toward its next levels.
inline constexpr int kMaxExperience = 1'000'000'000;

// a + b, held at the int limits instead of wrapping.
constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// The int at key, or `fallback` (written back, logged) when it lies outside lowest..highest.
int ReadIntInRange(engine::PreferenceStore& store, engine::Log& log, std::string_view key, int lowest,
                   int highest, int fallback);
// The int at key, moved to the nearest of lowest..highest (written back, logged) when outside.
int ReadIntClamped(engine::PreferenceStore& store, engine::Log& log, std::string_view key, int lowest,
                   int highest);
// The float at key: NaN or infinity becomes `fallback`, a finite value outside lowest..highest the
// nearest bound; either is written back and logged.
float ReadFloatInRange(engine::PreferenceStore& store, engine::Log& log, std::string_view key, float lowest,
                       float highest, float fallback);

}  // namespace game
