// Where a field-team member stands next to the player: never on the player, but pushed out of the
// band around zero on each world axis.
#pragma once

namespace game {

// A drawn offset from 0 to 1.5 becomes 1.5, one from -1.5 to just below 0 becomes -1.5; others stay.
inline float PushOutOfBand(float v) {
    if (v >= 0.0f && v <= 1.5f) return 1.5f;
    if (v >= -1.5f && v < 0.0f) return -1.5f;
    return v;
}

}  // namespace game
