/*
 * Simulates rewarded ads by moving each one through load, card and close on the engine's unscaled
 * clock. A caller creates an ad, loads it and shows it; the network's per-frame call then ticks
 * the live ads, which ends a load, redraws the countdown and reads Escape. Ads belong to their
 * callers and the network holds them weakly, while each ad points back to the network for its
 * engine, options and card turn. That pointer is cleared when the network goes first.
 */
#include "platform/ads/offline_ad_network.h"

#include <algorithm>

#include "platform/ui/text.h"

namespace engine {

class OfflineAdNetwork::Ad final : public RewardedAd {
public:
    enum class State { Idle, Loading, Loaded, Showing, Done };

    Ad(OfflineAdNetwork& network, std::string adUnitId)
        : RewardedAd(std::move(adUnitId)), network_(&network) {}
    ~Ad() override { TakeDownCard(); }
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // A new call while loading or loaded starts the wait over; a showing ad refuses, since
    // `dueAt_` then times its countdown.
    void LoadAd(const AdRequest&) override {
        if (network_ == nullptr || state_ == State::Showing) return;
        state_ = State::Loading;
        dueAt_ = network_->engine_.time().unscaledTime() + network_->options_.loadSeconds;
    }

    void Show() override {
        if (network_ == nullptr || state_ != State::Loaded) return;
        OfflineAdNetwork& n = *network_;
        const auto& cards = n.options_.cards;
        // The counter wraps: with 3 cards the turns are 0, 1, 2, 0. An empty list gives blank
        // content and skips the modulo by zero.
        const OfflineAdCardContent content =
            cards.empty() ? OfflineAdCardContent{} : cards[n.nextCard_++ % cards.size()];
        state_ = State::Showing;
        dueAt_ = n.engine_.time().unscaledTime() + n.options_.countdownSeconds;
        view_ = BuildOfflineAdCard(n.engine_, content, [this] { Close(); });
        Tick();
        Raise(RewardedAdEvent::Opening);
    }

    void Destroy() override {
        Unsubscribe();
        TakeDownCard();
        state_ = State::Done;
    }

    // The load's end, and the card's countdown.
    void Tick() {
        if (network_ == nullptr) return;
        const double now = network_->engine_.time().unscaledTime();
        if (state_ == State::Loading && now >= dueAt_) {
            const bool fail = network_->options_.failLoading;
            // The state changes before the event goes out, so a Loaded handler can call Show at
            // once.
            state_ = fail ? State::Idle : State::Loaded;
            Raise(fail ? RewardedAdEvent::FailedToLoad : RewardedAdEvent::Loaded);
            return;
        }
        if (state_ != State::Showing) return;
        const double left = dueAt_ - now;
        if (view_.countdown) {
            view_.countdown->text = OfflineAdCountdownText(left);
            view_.countdown->gameObject().SetActive(left > 0);
        }
        if (view_.closeButton && left <= 0) view_.closeButton->SetActive(true);
        if (network_->engine_.input().GetKeyDown(Key::Escape)) Close();
    }

    bool showing() const { return state_ == State::Showing; }
    GameObject* card() const { return view_.root.get(); }

    // The close button (only there after the countdown) or Escape.
    void Close() {
        if (state_ != State::Showing) return;
        // Worked out before handlers run, because a handler that loads again overwrites `dueAt_`.
        const bool earned = network_ != nullptr && network_->engine_.time().unscaledTime() >= dueAt_;
        TakeDownCard();
        state_ = State::Done;
        if (earned) Raise(RewardedAdEvent::UserEarnedReward);
        Raise(RewardedAdEvent::Closed);
    }

    // The network goes before the ad: nothing more is raised or drawn.
    void Orphan() {
        // Has to come before the pointer is cleared, as the card is destroyed through the
        // network's engine.
        TakeDownCard();
        network_ = nullptr;
    }

private:
    void TakeDownCard() {
        if (network_ != nullptr && view_.root) network_->engine_.Destroy(*view_.root);
        view_ = {};
    }

    OfflineAdNetwork* network_;
    State state_ = State::Idle;
    double dueAt_ = 0;
    OfflineAdCardView view_;
};

OfflineAdNetwork& OfflineAdNetwork::Install(Engine& engine, OfflineAdOptions options) {
    auto network = std::make_shared<OfflineAdNetwork>(engine, std::move(options));
    // The same object is registered twice: as a raw pointer for the frame calls, and below as the
    // shared AdNetwork, which carries the ownership.
    engine.AddService(network.get());
    std::shared_ptr<AdNetwork> asNetwork = network;
    engine.SetService(std::move(asNetwork));
    return *network;
}

OfflineAdNetwork::OfflineAdNetwork(Engine& engine, OfflineAdOptions options)
    : engine_(engine), options_(std::move(options)) {}

OfflineAdNetwork::~OfflineAdNetwork() {
    for (const auto& weak : ads_) {
        if (auto ad = weak.lock()) ad->Orphan();
    }
}

std::shared_ptr<RewardedAd> OfflineAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<Ad>(*this, adUnitId);
    // Drops entries whose ad is gone, so the list does not grow with each ad ever made.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

void OfflineAdNetwork::BeginFrame(Engine& engine) {
    // Escape is read after the window has put this frame's keys in: from the next frame on this
    // service comes after every service added since.
    engine.RemoveService(this);
    engine.AddService(this);
    // A handler may make or drop ads while this runs.
    const std::vector<std::weak_ptr<Ad>> ads = ads_;
    for (const auto& weak : ads) {
        // The locked pointer keeps the ad alive while its own handlers run.
        if (auto ad = weak.lock()) ad->Tick();
    }
}

GameObject* OfflineAdNetwork::card() const {
    for (const auto& weak : ads_) {
        if (auto ad = weak.lock(); ad && ad->showing()) return ad->card();
    }
    return nullptr;
}

bool OfflineAdNetwork::CloseCard() {
    // Walks a copy, since closing raises events whose handlers may create ads and so change
    // `ads_`.
    for (const auto& weak : std::vector<std::weak_ptr<Ad>>(ads_)) {
        if (auto ad = weak.lock(); ad && ad->showing()) {
            ad->Close();
            return true;
        }
    }
    return false;
}

}  // namespace engine
