// The per-area rune switches of generated monsters.
#include "profile/runes_by_area.h"

#include <array>

namespace game {

bool RuneSwitches::IsOn(Stat s) const {
    switch (s) {
        case Stat::HP:
            return isActiveRuneHP;
        case Stat::ATK:
            return isActiveRuneATK;
        case Stat::CTR:
            return isActiveRuneCTR;
        case Stat::SPD:
            return isActiveRuneSPD;
    }
    return false;
}

RuneSwitches ReturnRuneSwitchesByArea(int idArea) {
    // One row per area: HP, ATK, CTR, SPD. The first area fights with bare stats, each later one
    // switches on one more rune, and the last two carry all four.
    static constexpr std::array<RuneSwitches, 6> kByArea{{
        {false, false, false, false},
        {true, false, false, false},
        {true, true, false, false},
        {true, true, true, false},
        {true, true, true, true},
        {true, true, true, true},
    }};
    if (idArea < 0 || idArea >= static_cast<int>(kByArea.size())) return {};
    return kByArea[static_cast<std::size_t>(idArea)];
}

}  // namespace game
