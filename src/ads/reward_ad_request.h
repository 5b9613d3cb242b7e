// Asking for a rewarded ad, as every watch-ad control does once it has written its selector and
// parameters: the run's ad manager shows the ready ad and pays out through the selector; with no ad
// ready nothing is shown and nothing granted.
#pragma once

#include "ads/ad_manager.h"

namespace game {

inline void ShowRewardAdNormal() {
    if (AdManager::Instance != nullptr) AdManager::Instance->ShowRewardAdNormal();
}

}  // namespace game
