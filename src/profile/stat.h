// The four stats of a monster and the integer rule that applies a percentage to one of them.
//
// Stats always come in the order HP, ATK, CTR, SPD; the same order numbers the rune types
// (0 HP, 1 ATK, 2 CTR, 3 SPD), so a Stat converts to a rune type and back by its value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

enum class Stat { HP = 0, ATK = 1, CTR = 2, SPD = 3 };

inline constexpr std::array<Stat, 4> kStats{Stat::HP, Stat::ATK, Stat::CTR, Stat::SPD};

constexpr int StatIndex(Stat s) {
    return static_cast<int>(s);
}

// The tag of the stat in the player's record keys ("Animal7HPEvolve2").
constexpr std::string_view StatTag(Stat s) {
    constexpr std::array<std::string_view, 4> kTags{"HP", "ATK", "CTR", "SPD"};
    return kTags[static_cast<std::size_t>(s)];
}

// The tag of the stat in the trainer record keys, which are written in mixed case ("AnimalNPC42Spd").
constexpr std::string_view NpcStatTag(Stat s) {
    constexpr std::array<std::string_view, 4> kTags{"Hp", "Atk", "Ctr", "Spd"};
    return kTags[static_cast<std::size_t>(s)];
}

// value + (value * percent) / 100 with a division that truncates toward zero. The product is taken
// wide so that a large stat cannot overflow on the way; the result is the same as in plain int
// arithmetic whenever that does not overflow.
constexpr int ApplyPercent(int value, int percent) {
    const std::int64_t result = value + static_cast<std::int64_t>(value) * percent / 100;
    // Held at the int limits rather than wrapping round to a nonsense total.
    if (result > INT32_MAX) return INT32_MAX;
    if (result < INT32_MIN) return INT32_MIN;
    return static_cast<int>(result);
}

}  // namespace game
