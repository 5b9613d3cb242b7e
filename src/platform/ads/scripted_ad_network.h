// The ad network of headless runs: nothing loads or shows by itself; the runner's
// `ad load|fail|open|reward|close` raises each event on the newest ad, so a script or a test
// decides every event and its order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/rewarded_ad.h"

namespace engine {

class ScriptedAdNetwork final : public AdNetwork {
public:
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // Raises the event on the newest ad that is not destroyed; an error text when there is none.
    std::optional<std::string> Raise(RewardedAdEvent event);

    // What the game asked of the network so far.
    struct State {
        int created = 0;                    // ad objects made
        bool live = false;                  // the newest one is not destroyed
        std::string adUnitId;               // of the newest one
        int loads = 0;                      // of the newest one
        int shows = 0;                      // of the newest one
        std::vector<std::string> keywords;  // of its last load
    };
    State state() const;

private:
    class Ad;
    std::weak_ptr<Ad> newest_;
    int created_ = 0;
};

}  // namespace engine
