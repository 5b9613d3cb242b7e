// Rewarded ads in the real game, headless, with the runner's scripted ad network deciding every
// event: the first ad asked for at start-up, the ad-paid controls usable only while an ad is ready,
// watching with nothing ready, every reward of the game free of charge, the prices as before when
// no reward came, one manager for the whole run; and the offline network's card in game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animal.h"
#include "platform/engine.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// The number is part of the preference keys, as in "Animal3Level" or "Animal3Evolve", and also the
// idAnimal that Member looks for.
constexpr int kKind = 3;
const std::string kCanvas = "Gameplay/Canvas/";

// Plays each test in a full headless game already brought to the world. Tests drive it by text
// commands: "pref" writes and reads saved values, "call" runs a named operation, "ad" raises the
// network's events, and "seconds" or "frames" let game time pass so that the effects appear.
class RewardedAds : public ::testing::Test {
protected:
    // The ad mode is a constructor argument because the game starts in this constructor, too early
    // for a derived fixture to change it afterwards.
    explicit RewardedAds(app::Options::Ads ads = app::Options::Ads::Automatic) : game(dir.path(), 1, ads) {
        game.RunToWorld();
    }

    long long Int(const std::string& key) { return game.Run("pref get " + key).Get("value").AsInt(); }
    std::string Text(const std::string& key) { return game.Run("pref get " + key).Get("value").AsString(); }
    bool Usable(const std::string& path) {
        return game.Run("inspect " + path).Get("components").Get("Button").Get("interactable").AsBool();
    }
    // A caught kind in the first slot of the team, on the field.
    void TeamOf(int level) {
        game.Run("pref set text Animal" + std::to_string(kKind) + "IsCatched OK");
        game.Run("pref set int Team0 " + std::to_string(kKind));
        game.Run("pref set int Animal" + std::to_string(kKind) + "Level " + std::to_string(level));
        // The update fields the team from the saved keys, so the slot, level and caught mark must
        // all be written before it.
        game.Run("call GameManager.UpdateAnimalInTeam");
        game.Run("frames 2");
    }
    // The team panel, where the rune ad buttons are, open on the first slot.
    void OpenTeamPanel() {
        game.Run("call GameManager.ShowPetPopup");
        game.Run("seconds 1");
    }
    // Searched afresh at each call and never stored, so no test holds on to an animal across a
    // team update. The result is null when that kind is not in the first slot, so callers check it
    // before use.
    game::Animal* Member() {
        for (game::Animal* a : game.engine().FindObjectsOfType<game::Animal>()) {
            if (a->idTeam == 0 && a->idAnimal == kKind) return a;
        }
        return nullptr;
    }
    // The ready ad watched to its reward, then the second the payout waits.
    void WatchToTheReward() {
        game.Run("ad open");
        game.Run("ad reward");
        game.Run("ad close");
        game.Run("seconds 1.05");
    }

    // `dir` must stay above `game`: members are built in this order, and the game's constructor
    // already uses the directory's path.
    TempDir dir;
    HeadlessGame game;
};

// The fixture has only started the game, so the one ad counted here was requested by the start-up
// itself.
TEST_F(RewardedAds, StartUpAsksForTheFirstAdWithTheGameKeywordAndTheConfiguredUnit) {
    const engine::Json ad = game.Run("ad");
    EXPECT_EQ(ad.Get("created").AsInt(), 1);
    EXPECT_EQ(ad.Get("loads").AsInt(), 1);
    EXPECT_EQ(ad.Get("adUnitId").AsString(), "monster-isles-rewarded-normal");
    ASSERT_EQ(ad.Get("keywords").Size(), 1U);
    EXPECT_EQ(ad.Get("keywords")[0].AsString(), "Game");
    EXPECT_EQ(Text("RequestRewardAds"), "") << "not before the network says it loaded";
    game.Run("ad load");
    EXPECT_EQ(Text("RequestRewardAds"), "OK");
}

TEST_F(RewardedAds, TheAdPaidControlsAreUsableOnlyWhileAnAdIsReady) {
    // Level 9 is enough for the evolve button to follow the ad's readiness; at level 8 its own
    // rule would keep it off throughout.
    TeamOf(9);
    game.Run("call GameManager.ShowCatchAnimalPopup");
    const std::vector<std::string> controls = {kCanvas + "ButtonFullHP", kCanvas + "ButtonX2Claim",
                                               kCanvas + "TeamBar/Card0/EvolveButton",
                                               kCanvas + "CatchAnimalPopup/Panel/Content/ButtonWatchAd"};
    // Readiness is checked once a second, so the wait of 1.1 s guarantees one check between an ad
    // event and the look at the buttons.
    auto expectAll = [&](bool usable, const char* when) {
        game.Run("seconds 1.1");
        for (const std::string& path : controls) EXPECT_EQ(Usable(path), usable) << path << ", " << when;
    };
    expectAll(false, "still loading");
    game.Run("ad load");
    expectAll(true, "loaded");
    game.Run("call GameManager.WatchAdToFullHP");
    game.Run("ad open");
    expectAll(false, "the ad is on screen");
    game.Run("ad close");
    expectAll(false, "closed without its reward: no new load");
    // An ad closed without its reward is not replaced by itself, so the next load has to be
    // requested before it can fail.
    game.Run("call AdManager.RequestRewardAdNormal");
    game.Run("ad fail");
    expectAll(false, "the load failed");
    EXPECT_EQ(game.Run("get " + kCanvas + "ButtonFullHP/Status").Get("active").AsBool(), true);
}

TEST_F(RewardedAds, TheEvolveButtonKeepsItsOwnRuleWithAnAdReady) {
    // The stored level is one below the 9 used by the test above. The ad is loaded, so only the
    // level can be what holds the button back.
    TeamOf(8);
    game.Run("ad load");
    game.Run("seconds 1");
    EXPECT_FALSE(Usable(kCanvas + "TeamBar/Card0/EvolveButton")) << "level 9 (shown 9) cannot evolve";
}

TEST_F(RewardedAds, WatchingWithNoAdReadyRecordsTheSelectorAndGrantsNothing) {
    TeamOf(9);
    struct Case {
        std::string call;
        int selector;
    };
    // The number after the operation's name is its argument: the kind to evolve or the rune type.
    // The runner passes it on to the bound operation.
    const Case cases[] = {{"GameManager.WatchAdToCatchAnimalObject", 1},
                          {"GameManager.WatchAdToFullHP", 2},
                          {"GameManager.WatchAdToX2Claim", 3},
                          {"GameManager.WatchAdToEvolveAnimal " + std::to_string(kKind), 5},
                          {"PopupPet.WatchAdToUnlockRune 1", 6},
                          {"PopupPet.WatchAdToUpgradeRune 2", 7}};
    const long long devices = Int("CatchObject");
    // The rune operations work on the animal chosen in the team panel, so the panel is opened
    // before the first case.
    OpenTeamPanel();
    for (const Case& c : cases) {
        game.Run("call " + c.call);
        EXPECT_EQ(Int("VideoAdRewarded"), c.selector) << c.call;
    }
    // Longer than the one-second payout delay, so a reward granted by mistake would show in the
    // values below.
    game.Run("seconds 2");
    EXPECT_EQ(game.Run("ad").Get("shows").AsInt(), 0);
    EXPECT_EQ(Int("CatchObject"), devices);
    EXPECT_EQ(Text("X2Claim"), "");
    EXPECT_EQ(Int("Animal" + std::to_string(kKind) + "Evolve"), 0);
    EXPECT_EQ(Text("Animal" + std::to_string(kKind) + "ActiveRuneATK"), "");
}

// A watch that paid nothing leaves no free purchase behind: the next buy costs its price.
TEST_F(RewardedAds, ThePricesStillChargeAfterAWatchThatPaidNothing) {
    TeamOf(9);
    OpenTeamPanel();
    // The first pass never loads the ad asked for at start-up, so nothing can be shown; the second
    // loads that same ad and closes it unrewarded. Gems and gold are set again in each pass, so
    // the expected remainders are the same.
    for (const bool adReady : {false, true}) {
        const char* how = adReady ? "closed before its reward" : "no ad ready";
        game.Run("pref set int Gem 25");
        game.Run("pref set int Gold 2000");
        if (adReady) game.Run("ad load");
        game.Run("call GameManager.WatchAdToCatchAnimalObject");
        if (adReady) {
            game.Run("ad open");
            game.Run("ad close");
        }
        game.Run("call GameManager.BuyCatchAnimalObject");
        // The catch device costs 10 gems: 25 - 10 = 15. A leftover free purchase would leave 25.
        EXPECT_EQ(Int("Gem"), 15) << how;

        if (adReady) {
            // The first ad was used up without a reward and brought no successor, so the rune's
            // watch needs one requested by hand.
            game.Run("call AdManager.RequestRewardAdNormal");
            game.Run("ad load");
        }
        // The first pass really buys rune 1, so the second needs another rune that is still
        // locked.
        const std::string rune = adReady ? "2" : "1";
        game.Run("call PopupPet.WatchAdToUnlockRune " + rune);
        if (adReady) {
            game.Run("ad open");
            game.Run("ad close");
        }
        game.Run("call PopupPet.BuyToUnlockRune " + rune);
        // Unlocking a rune costs 1500 gold: 2000 - 1500 = 500.
        EXPECT_EQ(Int("Gold"), 500) << how;
    }
}

TEST_F(RewardedAds, EveryRewardOfTheGameComesFromItsAdAndChargesNothing) {
    TeamOf(9);
    // With both purses empty no price could be paid, so each grant below can come only from the
    // ad.
    game.Run("pref set int Gem 0");
    game.Run("pref set int Gold 0");
    // An upgrade needs an unlocked rune: type 3 is the SPD rune, started at level 4 so that one
    // upgrade shows as 5.
    game.Run("pref set text Animal" + std::to_string(kKind) + "ActiveRuneSPD OK");
    game.Run("pref set int Animal" + std::to_string(kKind) + "LevelRuneSPD 4");
    const std::string animal = "Animal" + std::to_string(kKind);
    // `before` prepares a state in which the reward is visible, such as 1 hit point ahead of the
    // heal, and `check` looks for its effect after the payout.
    struct Case {
        std::string watch;
        std::function<void()> before;
        std::function<void()> check;
    };
    const long long devices = Int("CatchObject");
    OpenTeamPanel();
    const Case cases[] = {
        {"GameManager.WatchAdToCatchAnimalObject", [] {},
         [&] { EXPECT_EQ(Int("CatchObject"), devices + 1); }},
        {"GameManager.WatchAdToFullHP", [&] { Member()->hp = 1; },
         [&] { EXPECT_EQ(Member()->hp, Member()->maxHP); }},
        {"GameManager.WatchAdToX2Claim", [] {}, [&] { EXPECT_EQ(Text("X2Claim"), "OK"); }},
        {"GameManager.WatchAdToEvolveAnimal " + std::to_string(kKind), [] {},
         [&] { EXPECT_EQ(Int(animal + "Evolve"), 1); }},
        {"PopupPet.WatchAdToUnlockRune 1", [] {}, [&] { EXPECT_EQ(Text(animal + "ActiveRuneATK"), "OK"); }},
        {"PopupPet.WatchAdToUpgradeRune 3", [] {}, [&] { EXPECT_EQ(Int(animal + "LevelRuneSPD"), 5); }},
    };
    for (const Case& c : cases) {
        // Counted before the load, which only makes the already requested ad ready. The one extra
        // ad expected below is the one requested after the payout, and the next round loads it.
        const long long created = game.Run("ad").Get("created").AsInt();
        game.Run("ad load");
        ASSERT_NE(Member(), nullptr);
        c.before();
        game.Run("call " + c.watch);
        WatchToTheReward();
        SCOPED_TRACE(c.watch);
        c.check();
        EXPECT_EQ(Int("Gem"), 0);
        EXPECT_EQ(Int("Gold"), 0);
        EXPECT_EQ(game.Run("ad").Get("created").AsInt(), created + 1) << "a new ad after the payout";
    }
    EXPECT_TRUE(game.Run("log errors").Get("log").AsArray().empty());
}

TEST_F(RewardedAds, OneManagerServesTheWholeRunAndKeepsItsReadyAdAcrossSceneLoads) {
    game.Run("ad load");
    game.engine().LoadScene("Gameplay");
    game.RunToWorld();
    // Gives a manager created by the reloaded scene time to find the first one and remove itself.
    game.Run("seconds 1");
    EXPECT_EQ(game.Run("objects AdManager").Get("objects").Size(), 1U);
    EXPECT_EQ(Text("RequestRewardAds"), "OK");
    EXPECT_EQ(game.Run("ad").Get("created").AsInt(), 1) << "the ready ad is kept, not loaded again";
}

class OfflineAds : public RewardedAds {
protected:
    OfflineAds() : RewardedAds(app::Options::Ads::Offline) {}
    // Gives the path of the card on screen, or an empty string when none is up. `answer` is a
    // named local because `card` may refer into it.
    std::string Card() {
        const engine::Json answer = game.Run("ad");
        const engine::Json& card = answer.Get("card");
        return card.IsString() ? card.AsString() : "";
    }
};

TEST_F(OfflineAds, ClosingTheCardEarlyGrantsNothingAndAfterTheCountdownGrantsTheReward) {
    game.Run("seconds 1.6");
    ASSERT_EQ(Text("RequestRewardAds"), "OK") << "the offline ad loads in a second and a half";
    game.Run("call GameManager.WatchAdToX2Claim");
    ASSERT_FALSE(Card().empty());
    // Two seconds are well inside the countdown, which the second half of the test waits out with
    // 5.1 s.
    game.Run("seconds 2");
    game.Run("ad close");
    game.Run("seconds 2");
    EXPECT_EQ(Card(), "");
    EXPECT_EQ(Text("X2Claim"), "") << "closed before the countdown ended";
    EXPECT_EQ(Text("RequestRewardAds"), "");

    // The early close brought no new ad, so one is requested by hand before the second try.
    game.Run("call AdManager.RequestRewardAdNormal");
    game.Run("seconds 1.6");
    game.Run("call GameManager.WatchAdToX2Claim");
    const std::string card = Card();
    ASSERT_FALSE(card.empty());
    // The fallback of true makes the check fail if the answer lacks the field, instead of passing
    // by accident.
    EXPECT_FALSE(game.Run("click " + card + "/ButtonClose").Get("clicked").AsBool(true)) << "not there yet";
    game.Run("seconds 5.1");
    ASSERT_TRUE(game.Run("click " + card + "/ButtonClose").Get("clicked").AsBool());
    // 0.9 s after the click the payout is still pending; 0.2 s more, 1.1 s in all, takes it past
    // its second.
    game.Run("seconds 0.9");
    EXPECT_EQ(Text("X2Claim"), "");
    game.Run("seconds 0.2");
    EXPECT_EQ(Text("X2Claim"), "OK") << "a second after the reward";
    game.Run("seconds 1.6");
    EXPECT_EQ(Text("RequestRewardAds"), "OK") << "the next ad is loaded";
}

}  // namespace
