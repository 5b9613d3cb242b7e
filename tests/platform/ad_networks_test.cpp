// The two ad networks behind the game's rewarded ads: the offline one of the desktop game, with its
// load time, its card, countdown and close button, and the scripted one of the headless runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/offline_ad_network.h"
#include "platform/ads/scripted_ad_network.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

using engine::Engine;
using engine::RewardedAd;

constexpr double kFrame = 1.0 / 60;

// Subscribes to every event of an ad and writes down their names in order.
class EventLog {
public:
    // The handlers keep a pointer to this log, so it must stay where it is for as long as the ad
    // may raise events. Attach before LoadAd, or the first events could be missed.
    void Attach(RewardedAd& ad) {
        engine::RewardedAdHandlers h;
        h.onAdLoaded = [this] { events.emplace_back("loaded"); };
        h.onAdOpening = [this] { events.emplace_back("opening"); };
        h.onAdFailedToLoad = [this] { events.emplace_back("failed"); };
        h.onAdClosed = [this] { events.emplace_back("closed"); };
        h.onUserEarnedReward = [this] { events.emplace_back("earned"); };
        ad.Subscribe(std::move(h));
    }
    std::vector<std::string> events;
};

class OfflineAdNetwork : public ::testing::Test {
protected:
    // Runs before each test, so card order and options start afresh. The log is attached before a
    // test can load the ad, and two cards are the least that can show a change of card.
    void SetUp() override {
        engine::OfflineAdOptions options;
        options.loadSeconds = 0.5;
        options.countdownSeconds = 3;
        options.cards = {{"Meet Emberpup", "A Fire pup.", ""}, {"Tip", "Checkpoints heal.", ""}};
        network = &engine::OfflineAdNetwork::Install(e, options);
        ad = network->CreateRewardedAd("unit-1");
        log.Attach(*ad);
    }
    // Steps whole frames until the time is reached. It counts unscaled time, because with
    // timeScale at 0 the scaled time stands still and the loop would not end.
    void RunSeconds(double seconds) {
        // The small tolerance in the loop below absorbs the rounding of many added sixtieths: 0.6
        // s should take 36 frames, and a sum a hair too low would otherwise add another.
        const double until = e.time().unscaledTime() + seconds;
        while (e.time().unscaledTime() + 1e-9 < until) e.Frame(kFrame);
    }
    // The 0.6 s go past the load time of 0.5 s, so the ad is ready when Show is called; an ad that
    // is not loaded would put up no card.
    void LoadAndShow() {
        ad->LoadAd({{"Game"}});
        RunSeconds(0.6);
        ad->Show();
    }
    // Looks for the child from the card itself and then from its "Panel". With no card it returns
    // a marker text, so a comparison fails with a readable message. The child must exist and have
    // a Text, since neither is checked.
    std::string CardText(const std::string& child) {
        engine::GameObject* card = network->card();
        if (card == nullptr) return "<no card>";
        engine::GameObject* o = card->Find(child);
        if (o == nullptr) o = card->Find("Panel")->Find(child);
        return o->GetComponent<engine::Text>()->text;
    }

    // Declared first and therefore destroyed last, after the ad and the log.
    Engine e;
    // Points to the network that Install returned; the fixture does not delete it.
    engine::OfflineAdNetwork* network = nullptr;
    std::shared_ptr<RewardedAd> ad;
    EventLog log;
};

TEST_F(OfflineAdNetwork, LoadingTakesTheConfiguredTimeThenReportsLoaded) {
    ad->LoadAd({{"Game"}});
    // 0.45 s is still short of the 0.5 s load time; the further 0.1 s below goes past it.
    RunSeconds(0.45);
    EXPECT_TRUE(log.events.empty());
    RunSeconds(0.1);
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
}

TEST_F(OfflineAdNetwork, SetToFailItReportsAFailedLoadAndShowsNothing) {
    // Set after the network was installed, so this also relies on the options being read at load
    // time and not copied for good at the start.
    network->options().failLoading = true;
    ad->LoadAd({{"Game"}});
    RunSeconds(0.6);
    ad->Show();
    // One more frame, so that a card or an event that came late would be noticed.
    e.Frame(kFrame);
    EXPECT_EQ(log.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(network->card(), nullptr);
}

TEST_F(OfflineAdNetwork, AnAdThatIsNotLoadedDoesNotShow) {
    ad->Show();
    EXPECT_EQ(network->card(), nullptr);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(OfflineAdNetwork, ShowingPutsUpTheGamesCardWithACountdownAndNoCloseButtonYet) {
    LoadAndShow();
    ASSERT_NE(network->card(), nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_EQ(CardText("Title"), "Meet Emberpup");
    EXPECT_EQ(CardText("Countdown"), "Reward in 3");
    EXPECT_FALSE(network->card()->Find("ButtonClose")->activeSelf());
    // After 2.1 of 3 s there are 0.9 s left, which the card still shows as 1. The further second
    // below makes 3.1 s, and the close button takes the countdown's place.
    RunSeconds(2.1);
    EXPECT_EQ(CardText("Countdown"), "Reward in 1");
    RunSeconds(1);
    EXPECT_TRUE(network->card()->Find("ButtonClose")->activeSelf());
    EXPECT_FALSE(network->card()->Find("Countdown")->activeSelf());
}

// Closing is the close button once it shows, or Escape (a phone's back) at any time.
TEST_F(OfflineAdNetwork, ClosingEarnsTheRewardOnlyAfterTheCountdown) {
    struct Case {
        double watched;
        bool byEscape;
        std::vector<std::string> events;
    };
    // 2.9 and 3.1 s lie on either side of the 3 s countdown. The close button is tried only at 3.1
    // s, because it is hidden before that.
    const Case cases[] = {
        {0.5, true, {"loaded", "opening", "closed"}},
        {2.9, true, {"loaded", "opening", "closed"}},
        {3.1, true, {"loaded", "opening", "earned", "closed"}},
        {3.1, false, {"loaded", "opening", "earned", "closed"}},
    };
    for (const Case& c : cases) {
        // A new ad with its own log for each case, so events of an earlier case can't mix in,
        // while engine and network carry on.
        auto next = network->CreateRewardedAd("unit-1");
        EventLog events;
        events.Attach(*next);
        next->LoadAd({{"Game"}});
        RunSeconds(0.6);
        next->Show();
        RunSeconds(c.watched);
        if (c.byEscape) {
            // The key is held for one frame so that the network can see it, then let go; left
            // down, it would carry over into the next case.
            e.input().SetKey(engine::Key::Escape, true);
            e.Frame(kFrame);
            e.input().SetKey(engine::Key::Escape, false);
        } else {
            network->card()->Find("ButtonClose")->GetComponent<engine::Button>()->Click();
        }
        e.Frame(kFrame);
        EXPECT_EQ(events.events, c.events) << "closed after " << c.watched << " s";
        EXPECT_EQ(network->card(), nullptr);
    }
}

TEST_F(OfflineAdNetwork, EachAdShowsTheNextCardInTurn) {
    LoadAndShow();
    EXPECT_EQ(CardText("Title"), "Meet Emberpup");
    // The first card has to be gone before the second ad is shown, so that the title read below
    // belongs to the new card.
    network->CloseCard();
    auto second = network->CreateRewardedAd("unit-1");
    second->LoadAd({{"Game"}});
    RunSeconds(0.6);
    second->Show();
    EXPECT_EQ(CardText("Title"), "Tip");
}

TEST_F(OfflineAdNetwork, ADestroyedAdTakesItsCardDownAndRaisesNothingMore) {
    LoadAndShow();
    ad->Destroy();
    // 3.5 s is longer than the countdown, so a reward still pending would have been raised by now.
    // The log below has neither "earned" nor "closed".
    RunSeconds(3.5);
    EXPECT_EQ(network->card(), nullptr);
    EXPECT_FALSE(network->CloseCard());
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(OfflineAdNetwork, TheCountdownGoesOnWhileTheGameIsPaused) {
    LoadAndShow();
    // Stops scaled time. The countdown has to follow unscaled time, which RunSeconds also counts.
    e.time().timeScale = 0;
    RunSeconds(3.1);
    EXPECT_TRUE(network->CloseCard());
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
}

TEST(ScriptedAdNetwork, RaisesEachEventTheScriptAsksForOnTheNewestAdInItsOrder) {
    engine::ScriptedAdNetwork network;
    // Raise returns a value when it could not deliver the event and an empty optional when it did.
    EXPECT_TRUE(network.Raise(engine::RewardedAdEvent::Loaded).has_value()) << "no ad asked for yet";
    auto first = network.CreateRewardedAd("unit-1");
    auto second = network.CreateRewardedAd("unit-1");
    EventLog one;
    EventLog two;
    one.Attach(*first);
    two.Attach(*second);
    second->LoadAd({{"Game"}});
    // The reward comes before the opening on purpose: the network passes events on as asked and
    // does not put them in the usual order.
    for (auto event : {engine::RewardedAdEvent::UserEarnedReward, engine::RewardedAdEvent::Opening,
                       engine::RewardedAdEvent::Closed}) {
        EXPECT_FALSE(network.Raise(event).has_value());
    }
    EXPECT_TRUE(one.events.empty());
    EXPECT_EQ(two.events, (std::vector<std::string>{"earned", "opening", "closed"}));
    const auto state = network.state();
    EXPECT_EQ(state.created, 2);
    EXPECT_EQ(state.loads, 1);
    EXPECT_EQ(state.keywords, std::vector<std::string>{"Game"});
    EXPECT_EQ(state.adUnitId, "unit-1");

    second->Destroy();
    // The first ad still exists here, yet the network does not fall back to it once the newest is
    // destroyed.
    EXPECT_TRUE(network.Raise(engine::RewardedAdEvent::Loaded).has_value()) << "a destroyed ad hears nothing";
    EXPECT_FALSE(network.state().live);
}

}  // namespace
