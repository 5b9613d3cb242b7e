// Which runes the wild and trainer monsters of an area carry: the further the area, the more of
// their runes raise their stats. Spawned wild monsters and drawn trainer teams both follow it.
#pragma once

#include "profile/stat.h"

namespace game {

struct RuneSwitches {
    bool isActiveRuneHP = false;
    bool isActiveRuneATK = false;
    bool isActiveRuneCTR = false;
    bool isActiveRuneSPD = false;

    bool IsOn(Stat s) const;
    friend bool operator==(const RuneSwitches&, const RuneSwitches&) = default;
};

// The switches for area idArea (0..5). There are no other areas; any other id switches all off.
RuneSwitches ReturnRuneSwitchesByArea(int idArea);

}  // namespace game
