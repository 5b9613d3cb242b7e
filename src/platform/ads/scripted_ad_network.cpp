/*
 * Counts the loads and shows the game asks of each ad and lets the runner raise events on the
 * newest one. The network keeps that ad by weak reference, so the game's pointer decides how long
 * it lives. Raise and state look it up again on each call.
 */
#include "platform/ads/scripted_ad_network.h"

namespace engine {

class ScriptedAdNetwork::Ad final : public RewardedAd {
public:
    explicit Ad(std::string adUnitId) : RewardedAd(std::move(adUnitId)) {}

    void LoadAd(const AdRequest& request) override {
        ++loads;
        keywords = request.keywords;
    }
    void Show() override { ++shows; }
    void Destroy() override {
        destroyed = true;
        Unsubscribe();
    }
    void Fire(RewardedAdEvent event) const { Raise(event); }

    int loads = 0;
    int shows = 0;
    bool destroyed = false;
    std::vector<std::string> keywords;
};

std::shared_ptr<RewardedAd> ScriptedAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<Ad>(adUnitId);
    newest_ = ad;
    ++created_;
    return ad;
}

std::optional<std::string> ScriptedAdNetwork::Raise(RewardedAdEvent event) {
    // A destroyed ad the game still holds counts as none; the local shared pointer keeps a live
    // one until its handler returns.
    const std::shared_ptr<Ad> ad = newest_.lock();
    if (!ad || ad->destroyed) return std::string("no rewarded ad has been asked for");
    ad->Fire(event);
    return std::nullopt;
}

ScriptedAdNetwork::State ScriptedAdNetwork::state() const {
    State s;
    s.created = created_;
    if (const std::shared_ptr<Ad> ad = newest_.lock()) {
        s.live = !ad->destroyed;
        s.adUnitId = ad->adUnitId();
        s.loads = ad->loads;
        s.shows = ad->shows;
        s.keywords = ad->keywords;
    }
    return s;
}

}  // namespace engine
