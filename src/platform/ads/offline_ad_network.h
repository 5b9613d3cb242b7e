// The ad network of the desktop game, which needs no connection and no account and keeps nothing:
// loading an ad takes `loadSeconds`; showing it puts up a card of the game's own (a tip or one of
// its monsters, handed in as content) with a countdown of `countdownSeconds`, after which a close
// button shows. Closing after the countdown earns the reward (the earned event, then the closed
// one); closing early (Escape, the phone's back) only closes. With `failLoading` every load fails,
// so that the game's failure path can be played.
//
// Time is the engine's unscaled time, so a game paused for the ad (time scale 0) still counts down.
#pragma once

#include <memory>
#include <vector>

#include "platform/ads/offline_ad_card.h"
#include "platform/ads/rewarded_ad.h"
#include "platform/engine.h"

namespace engine {

struct OfflineAdOptions {
    double loadSeconds = 1.5;
    double countdownSeconds = 5;
    bool failLoading = false;
    std::vector<OfflineAdCardContent> cards;  // shown in turn, one per ad
};

class OfflineAdNetwork final : public AdNetwork, public EngineService {
public:
    // Makes the network the engine's ad network and drives it each frame.
    static OfflineAdNetwork& Install(Engine& engine, OfflineAdOptions options);

    OfflineAdNetwork(Engine& engine, OfflineAdOptions options);
    ~OfflineAdNetwork() override;
    OfflineAdNetwork(const OfflineAdNetwork&) = delete;
    OfflineAdNetwork& operator=(const OfflineAdNetwork&) = delete;

    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void BeginFrame(Engine& engine) override;

    // The card of the ad on screen, if one is up.
    GameObject* card() const;
    // Closes the card on screen as its close button or Escape does: with the reward once the
    // countdown is over. False when no card is up.
    bool CloseCard();

    OfflineAdOptions& options() { return options_; }

private:
    class Ad;
    Engine& engine_;
    OfflineAdOptions options_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::size_t nextCard_ = 0;
};

}  // namespace engine
