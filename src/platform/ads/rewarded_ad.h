// The rewarded video ad network as the game sees it: a network makes rewarded-ad objects for an ad
// unit identifier; an ad object is subscribed to its five events, loaded with a request carrying
// keywords, shown, and destroyed.
//
//   auto ad = network.CreateRewardedAd(unitId);
//   ad->Subscribe(handlers);                 // loaded, opening, failed to load, closed, earned
//   ad->LoadAd(AdRequest{{"Game"}});
//   ... loaded ... ad->Show(); ... opening ... earned ... closed ...
//   ad->Unsubscribe(); ad->Destroy();
//
// Events always reach the handlers on the game thread: the offline network raises them from its
// own frame step or from a click on its card, the scripted one from the runner's `ad` command
// between frames. A handler may unsubscribe or destroy the ad it was called for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::string> keywords;
};

struct RewardedAdHandlers {
    std::function<void()> onAdLoaded;
    std::function<void()> onAdOpening;
    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdClosed;
    std::function<void()> onUserEarnedReward;
};

enum class RewardedAdEvent { Loaded, Opening, FailedToLoad, Closed, UserEarnedReward };

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    void Subscribe(RewardedAdHandlers handlers) { handlers_ = std::move(handlers); }
    void Unsubscribe() { handlers_ = {}; }
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    // After this the ad raises nothing more; a card it put up goes away.
    virtual void Destroy() = 0;

    const std::string& adUnitId() const { return adUnitId_; }

protected:
    explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    // Calls the handler subscribed for the event, if any. The handler is copied first: it may
    // unsubscribe, or drop the last reference to this ad.
    void Raise(RewardedAdEvent event) const {
        std::function<void()> handler;
        switch (event) {
            case RewardedAdEvent::Loaded:
                handler = handlers_.onAdLoaded;
                break;
            case RewardedAdEvent::Opening:
                handler = handlers_.onAdOpening;
                break;
            case RewardedAdEvent::FailedToLoad:
                handler = handlers_.onAdFailedToLoad;
                break;
            case RewardedAdEvent::Closed:
                handler = handlers_.onAdClosed;
                break;
            case RewardedAdEvent::UserEarnedReward:
                handler = handlers_.onUserEarnedReward;
                break;
        }
        if (handler) handler();
    }

private:
    std::string adUnitId_;
    RewardedAdHandlers handlers_;
};

// The service the game asks for ads; an engine has at most one (`engine.GetService<AdNetwork>()`).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

const char* RewardedAdEventName(RewardedAdEvent event);

}  // namespace engine
