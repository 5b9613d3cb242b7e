/*
 * Maps each rewarded ad event to a short fixed word, such as "fail" for FailedToLoad; a value
 * outside the listed cases gives an empty string.
 */
#include "platform/ads/rewarded_ad.h"

namespace engine {

const char* RewardedAdEventName(RewardedAdEvent event) {
    switch (event) {
        case RewardedAdEvent::Loaded:
            return "load";
        case RewardedAdEvent::Opening:
            return "open";
        case RewardedAdEvent::FailedToLoad:
            return "fail";
        case RewardedAdEvent::Closed:
            return "close";
        case RewardedAdEvent::UserEarnedReward:
            return "reward";
    }
    return "";
}

}  // namespace engine
