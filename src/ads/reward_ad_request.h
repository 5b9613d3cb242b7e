// Asking for a rewarded ad. The ad manager is not built yet, so a watch-ad control records its
// selector and parameters and no ad plays; once the manager exists this asks it to show one, and it
// pays out through the selector like any other reward.
#pragma once

namespace game {

inline void ShowRewardAdNormal() {}

}  // namespace game
